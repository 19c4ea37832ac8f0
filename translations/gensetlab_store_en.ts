<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>StoreResult</name>
    <message>
        <source>无法读取 %1：%2</source>
        <translation>Cannot read %1: %2</translation>
    </message>
    <message>
        <source>%1 中没有表“参数设定”</source>
        <translation>%1 has no table “参数设定”</translation>
    </message>
    <message>
        <source>%1：表“参数设定”中没有列“%2”</source>
        <translation>%1: the table “参数设定” has no column “%2”</translation>
    </message>
</context>
<context>
    <name>gl</name>
    <message>
        <source>COMTRADE 文件未写入（文本录波 %1 已保存）：%2</source>
        <translation>COMTRADE files not written (the text wave record %1 was saved): %2</translation>
    </message>
    <message>
        <source>%1：不足 %2 行，不是录波数据</source>
        <translation>%1: fewer than %2 lines; not a wave record</translation>
    </message>
    <message>
        <source>%1：%2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>无法读取 %1 的修改时间：%2</source>
        <translation>Cannot read the modification time of %1: %2</translation>
    </message>
    <message>
        <source>无法创建 %1：%2；未导出数据</source>
        <translation>Cannot create %1: %2; no data exported</translation>
    </message>
    <message>
        <source>无法写入 %1：%2；未导出数据</source>
        <translation>Cannot write %1: %2; no data exported</translation>
    </message>
    <message>
        <source>无法读取 %1：%2</source>
        <translation>Cannot read %1: %2</translation>
    </message>
    <message>
        <source>无法在 %1 中创建表“数据记录”：%2</source>
        <translation>Cannot create the table “数据记录” in %1: %2</translation>
    </message>
    <message>
        <source>%1：表“数据记录”中没有列“%2”</source>
        <translation>%1: the table “数据记录” has no column “%2”</translation>
    </message>
    <message>
        <source>无法在 %1 中添加列“记录时间”：%2</source>
        <translation>Cannot add the column “记录时间” in %1: %2</translation>
    </message>
    <message>
        <source>%1；未写入记录</source>
        <translation>%1; the record was not written</translation>
    </message>
    <message>
        <source>无法创建文件夹 %1：%2</source>
        <translation>Cannot create the folder %1: %2</translation>
    </message>
    <message>
        <source>无法打开 %1：%2</source>
        <translation>Cannot open %1: %2</translation>
    </message>
    <message>
        <source>无法写入 %1：%2</source>
        <translation>Cannot write %1: %2</translation>
    </message>
    <message>
        <source>%1：表“数据记录”的序号已到最大值 %2，不能再添加记录</source>
        <translation>%1: the key 序号 of the table “数据记录” has reached its largest value %2; no more records can be added</translation>
    </message>
    <message>
        <source>无法查看 %1 是否存在：%2</source>
        <translation>Cannot check whether %1 exists: %2</translation>
    </message>
    <message>
        <source>%1：第 %2 条记录的%3</source>
        <translation>%1: record %2: %3</translation>
    </message>
    <message>
        <source>[%1] “%2”不是 1 到 %3 之间的整数（%4），使用默认值 %5</source>
        <translation>[%1] “%2” is not a whole number from 1 to %3 (%4); using the default %5</translation>
    </message>
    <message>
        <source>无法读取配置文件 %1：%2</source>
        <translation>Cannot read the settings file %1: %2</translation>
    </message>
    <message>
        <source>配置文件 %1 不是普通文件</source>
        <translation>The settings file %1 is not a regular file</translation>
    </message>
    <message>
        <source>无法检查配置文件 %1：%2</source>
        <translation>Cannot check the settings file %1: %2</translation>
    </message>
    <message>
        <source>无法读取密码文件 %1：%2</source>
        <translation>Cannot read the password file %1: %2</translation>
    </message>
    <message>
        <source>密码文件 %1 不是普通文件</source>
        <translation>The password file %1 is not a regular file</translation>
    </message>
    <message>
        <source>无法检查密码文件 %1：%2</source>
        <translation>Cannot check the password file %1: %2</translation>
    </message>
    <message>
        <source>%1；使用默认设置</source>
        <translation>%1; using the default settings</translation>
    </message>
    <message>
        <source>配置文件 %1 过大，不像是配置文件；使用默认设置</source>
        <translation>The settings file %1 is too large to be a settings file; using the default settings</translation>
    </message>
    <message>
        <source>配置文件 %1 含有不是 UTF-8 的字节，含有这些字节的设置会被读错；请以 UTF-8 编码保存</source>
        <translation>The settings file %1 contains bytes that are not UTF-8, and the settings holding them are read wrongly; save it in UTF-8</translation>
    </message>
    <message>
        <source>%1 不是可读的配置文件；使用默认设置</source>
        <translation>%1 is not a readable settings file; using the default settings</translation>
    </message>
    <message>
        <source>秒</source>
        <translation>seconds</translation>
    </message>
    <message>
        <source>[accounts] data_connection “%1”应为 active 或 passive，使用默认值 active</source>
        <translation>[accounts] data_connection “%1” should be active or passive; using the default active</translation>
    </message>
    <message>
        <source>[accounts] tls “%1”只能是 required 或不设置；未要求 TLS</source>
        <translation>[accounts] tls “%1” can only be required or left unset; TLS is not required</translation>
    </message>
    <message>
        <source>[desk] language “%1”应为 zh 或 en，使用默认值 zh</source>
        <translation>[desk] language “%1” should be zh or en; using the default zh</translation>
    </message>
    <message>
        <source>%1：[accounts] 中的 password 不会被读取；请把密码保存在 credentials_file 指定的文件中，并只允许文件所有者读取</source>
        <translation>%1: password in [accounts] is not read; keep the password in the file named by credentials_file, readable by its owner only</translation>
    </message>
    <message>
        <source>[accounts] tls = required 只用于 ftp:// 地址（ftps:// 总是使用 TLS）</source>
        <translation>[accounts] tls = required applies to ftp:// addresses only (ftps:// always uses TLS)</translation>
    </message>
    <message>
        <source>[accounts] data_connection = active 与 TLS 一起使用时数据连接常会挂起，建议改为 data_connection = passive</source>
        <translation>[accounts] data_connection = active with TLS often makes data connections hang; use data_connection = passive</translation>
    </message>
    <message>
        <source>[accounts] ca_file %1 不存在或不是普通文件；服务器证书将无法验证</source>
        <translation>[accounts] ca_file %1 does not exist or is not a regular file; the server certificate cannot be verified</translation>
    </message>
    <message>
        <source>[help] tutorial_url “%1”不是 http:// 或 https:// 地址，已忽略</source>
        <translation>[help] tutorial_url “%1” is not an http:// or https:// address; ignored</translation>
    </message>
    <message>
        <source>[accounts] url “%1”：%2</source>
        <translation>[accounts] url “%1”: %2</translation>
    </message>
    <message>
        <source>含有控制字符</source>
        <translation>contains control characters</translation>
    </message>
    <message>
        <source>用户名含有控制字符</source>
        <translation>the user name contains control characters</translation>
    </message>
    <message>
        <source>server_path 含有控制字符</source>
        <translation>server_path contains control characters</translation>
    </message>
    <message>
        <source>url、user 或 server_path 含有不是 UTF-8 的字节</source>
        <translation>url, user or server_path contains bytes that are not UTF-8</translation>
    </message>
    <message>
        <source>不是有效的地址（%1）</source>
        <translation>not a valid address (%1)</translation>
    </message>
    <message>
        <source>只支持 ftp://、ftps://、sftp:// 和 file:// 地址</source>
        <translation>only ftp://, ftps://, sftp:// and file:// addresses are supported</translation>
    </message>
    <message>
        <source>地址必须以 %1:// 开头</source>
        <translation>the address must start with %1://</translation>
    </message>
    <message>
        <source>含有密码；请改为把密码保存在 credentials_file 指定的文件中</source>
        <translation>contains a password; keep the password in the file named by credentials_file instead</translation>
    </message>
    <message>
        <source>没有指明服务器</source>
        <translation>names no server</translation>
    </message>
    <message>
        <source>不能带有查询参数（?）或片段（#）</source>
        <translation>must not have a query (?) or a fragment (#)</translation>
    </message>
    <message>
        <source>无法打开密码文件 %1：%2</source>
        <translation>Cannot open the password file %1: %2</translation>
    </message>
    <message>
        <source>密码文件 %1 可被同组用户或其他用户访问（权限 %2），因此未使用。请用以下命令限制权限：chmod 600 %1</source>
        <translation>The password file %1 can be accessed by the group or by other users (mode %2), so it was not used. Restrict it with: chmod 600 %1</translation>
    </message>
    <message>
        <source>密码文件 %1 过长，不像是一个密码</source>
        <translation>The password file %1 is too long to hold a password</translation>
    </message>
    <message>
        <source>感谢使用 GensetLab 发电机组自动化实验仿真系统</source>
        <translation>Thank you for using GensetLab, the generator set automation lab simulator</translation>
    </message>
    <message>
        <source>GensetLab 发电机组自动化实验仿真系统</source>
        <translation>GensetLab Generator Set Automation Lab Simulator</translation>
    </message>
    <message>
        <source>第 %1 条待发送记录的%2</source>
        <translation>Queued record %1: %2</translation>
    </message>
    <message>
        <source>第 %1 条待发送记录的种类“%2”无法识别</source>
        <translation>Queued record %1 is of an unknown kind “%2”</translation>
    </message>
    <message>
        <source>无法查看 %1：%2</source>
        <translation>Cannot look at %1: %2</translation>
    </message>
    <message>
        <source>记录服务器 %1 拒绝了角色“%2”的密码（请检查 credentials_file 中的密码）</source>
        <translation>The records server %1 refused the password of the role “%2” (check the password in credentials_file)</translation>
    </message>
    <message>
        <source>记录服务器 %1 拒绝了角色“%2”的密码（请检查 credentials_file 中的密码）（%4）</source>
        <translation>The records server %1 refused the password of the role “%2” (check the password in credentials_file) (%4)</translation>
    </message>
    <message>
        <source>记录服务器 %1 拒绝了角色“%2”的密码（请检查 credentials_file 中的密码）；%5</source>
        <translation>The records server %1 refused the password of the role “%2” (check the password in credentials_file); %5</translation>
    </message>
    <message>
        <source>记录服务器 %1 拒绝了角色“%2”的密码（请检查 credentials_file 中的密码）（%4）；%5</source>
        <translation>The records server %1 refused the password of the role “%2” (check the password in credentials_file) (%4); %5</translation>
    </message>
    <message>
        <source>记录服务器 %1 上没有数据库“%3”</source>
        <translation>The records server %1 has no database “%3”</translation>
    </message>
    <message>
        <source>记录服务器 %1 上没有数据库“%3”（%4）</source>
        <translation>The records server %1 has no database “%3” (%4)</translation>
    </message>
    <message>
        <source>记录服务器 %1 上没有数据库“%3”；%5</source>
        <translation>The records server %1 has no database “%3”; %5</translation>
    </message>
    <message>
        <source>记录服务器 %1 上没有数据库“%3”（%4）；%5</source>
        <translation>The records server %1 has no database “%3” (%4); %5</translation>
    </message>
    <message>
        <source>记录服务器 %1 上没有角色“%2”</source>
        <translation>The records server %1 has no role “%2”</translation>
    </message>
    <message>
        <source>记录服务器 %1 上没有角色“%2”（%4）</source>
        <translation>The records server %1 has no role “%2” (%4)</translation>
    </message>
    <message>
        <source>记录服务器 %1 上没有角色“%2”；%5</source>
        <translation>The records server %1 has no role “%2”; %5</translation>
    </message>
    <message>
        <source>记录服务器 %1 上没有角色“%2”（%4）；%5</source>
        <translation>The records server %1 has no role “%2” (%4); %5</translation>
    </message>
    <message>
        <source>记录服务器 %1 不允许本机以角色“%2”连接数据库“%3”（服务器的 pg_hba.conf）</source>
        <translation>The records server %1 does not let this computer connect to the database “%3” as the role “%2” (the server&apos;s pg_hba.conf)</translation>
    </message>
    <message>
        <source>记录服务器 %1 不允许本机以角色“%2”连接数据库“%3”（服务器的 pg_hba.conf）（%4）</source>
        <translation>The records server %1 does not let this computer connect to the database “%3” as the role “%2” (the server&apos;s pg_hba.conf) (%4)</translation>
    </message>
    <message>
        <source>记录服务器 %1 不允许本机以角色“%2”连接数据库“%3”（服务器的 pg_hba.conf）；%5</source>
        <translation>The records server %1 does not let this computer connect to the database “%3” as the role “%2” (the server&apos;s pg_hba.conf); %5</translation>
    </message>
    <message>
        <source>记录服务器 %1 不允许本机以角色“%2”连接数据库“%3”（服务器的 pg_hba.conf）（%4）；%5</source>
        <translation>The records server %1 does not let this computer connect to the database “%3” as the role “%2” (the server&apos;s pg_hba.conf) (%4); %5</translation>
    </message>
    <message>
        <source>与记录服务器 %1 的加密连接（SSL）未能建立</source>
        <translation>The encrypted connection (SSL) to the records server %1 could not be made</translation>
    </message>
    <message>
        <source>与记录服务器 %1 的加密连接（SSL）未能建立（%4）</source>
        <translation>The encrypted connection (SSL) to the records server %1 could not be made (%4)</translation>
    </message>
    <message>
        <source>与记录服务器 %1 的加密连接（SSL）未能建立；%5</source>
        <translation>The encrypted connection (SSL) to the records server %1 could not be made; %5</translation>
    </message>
    <message>
        <source>与记录服务器 %1 的加密连接（SSL）未能建立（%4）；%5</source>
        <translation>The encrypted connection (SSL) to the records server %1 could not be made (%4); %5</translation>
    </message>
    <message>
        <source>无法连接记录服务器 %1（服务器未运行、地址有误或网络不通）</source>
        <translation>Cannot connect to the records server %1 (the server is not running, the address is wrong or the network is down)</translation>
    </message>
    <message>
        <source>无法连接记录服务器 %1（服务器未运行、地址有误或网络不通）（%4）</source>
        <translation>Cannot connect to the records server %1 (the server is not running, the address is wrong or the network is down) (%4)</translation>
    </message>
    <message>
        <source>无法连接记录服务器 %1（服务器未运行、地址有误或网络不通）；%5</source>
        <translation>Cannot connect to the records server %1 (the server is not running, the address is wrong or the network is down); %5</translation>
    </message>
    <message>
        <source>无法连接记录服务器 %1（服务器未运行、地址有误或网络不通）（%4）；%5</source>
        <translation>Cannot connect to the records server %1 (the server is not running, the address is wrong or the network is down) (%4); %5</translation>
    </message>
    <message>
        <source>无法连接记录服务器 %1</source>
        <translation>Cannot connect to the records server %1</translation>
    </message>
    <message>
        <source>无法连接记录服务器 %1（%4）</source>
        <translation>Cannot connect to the records server %1 (%4)</translation>
    </message>
    <message>
        <source>无法连接记录服务器 %1；%5</source>
        <translation>Cannot connect to the records server %1; %5</translation>
    </message>
    <message>
        <source>无法连接记录服务器 %1（%4）；%5</source>
        <translation>Cannot connect to the records server %1 (%4); %5</translation>
    </message>
    <message>
        <source>[records] host 没有设置（记录服务器的名称或地址）</source>
        <translation>[records] host is not set (the name or address of the records server)</translation>
    </message>
    <message>
        <source>[records] host 含有控制字符</source>
        <translation>[records] host contains control characters</translation>
    </message>
    <message>
        <source>[records] database 没有设置（记录服务器上的数据库名）</source>
        <translation>[records] database is not set (the database name on the records server)</translation>
    </message>
    <message>
        <source>[records] database 含有控制字符</source>
        <translation>[records] database contains control characters</translation>
    </message>
    <message>
        <source>[records] user 没有设置（登录记录服务器的角色名）</source>
        <translation>[records] user is not set (the role that logs in to the records server)</translation>
    </message>
    <message>
        <source>[records] user 含有控制字符</source>
        <translation>[records] user contains control characters</translation>
    </message>
    <message>
        <source>[records] port %1 不是 1 到 65535 之间的端口号</source>
        <translation>[records] port %1 is not a port number from 1 to 65535</translation>
    </message>
    <message>
        <source>[records] sslmode “%1”无效；可用 disable、allow、prefer、require、verify-ca、verify-full</source>
        <translation>[records] sslmode “%1” is not valid; use disable, allow, prefer, require, verify-ca or verify-full</translation>
    </message>
    <message>
        <source>[records] ca_file %1 的路径含有分号或控制字符，请换一个路径</source>
        <translation>[records] ca_file %1: the path contains a semicolon or control characters; use another path</translation>
    </message>
    <message>
        <source>[records] ca_file %1 不存在或不是普通文件</source>
        <translation>[records] ca_file %1 does not exist or is not a regular file</translation>
    </message>
    <message>
        <source>[records] ca_file 无法读取 %1：%2</source>
        <translation>[records] ca_file: cannot read %1: %2</translation>
    </message>
    <message>
        <source>[records] credentials_file：%1</source>
        <translation>[records] credentials_file: %1</translation>
    </message>
    <message>
        <source>未使用记录服务器；数据记录和录波数据保存在本机（数据库/ 与 录波数据/）</source>
        <translation>The records server is not used; data records and wave records are kept on this computer (数据库/ and 录波数据/)</translation>
    </message>
    <message>
        <source>[records] workstation 含有控制字符；改用本机名</source>
        <translation>[records] workstation contains control characters; using the computer name instead</translation>
    </message>
    <message>
        <source>无法读取 %1：%2；记录保存在本机</source>
        <translation>Cannot read %1: %2; records are kept on this computer</translation>
    </message>
    <message>
        <source>%1 不是可读的配置文件；记录保存在本机</source>
        <translation>%1 is not a readable settings file; records are kept on this computer</translation>
    </message>
    <message>
        <source>[records] password 不会被读取；请把密码保存在 credentials_file 指定的文件中，并只允许文件所有者读取</source>
        <translation>[records] password is not read; keep the password in the file named by credentials_file, readable by its owner only</translation>
    </message>
    <message>
        <source>%1：[records] 中没有设置项“%2”，已忽略</source>
        <translation>%1: [records] has no setting “%2”; ignored</translation>
    </message>
    <message>
        <source>[records] driver “%1”无效；可用 sqlite（本机文件）或 postgresql（记录服务器）；记录保存在本机</source>
        <translation>[records] driver “%1” is not valid; use sqlite (local files) or postgresql (records server); records are kept on this computer</translation>
    </message>
    <message>
        <source>[records] %1 “%2”不是 %3 到 %4 之间的整数</source>
        <translation>[records] %1 “%2” is not a whole number from %3 to %4</translation>
    </message>
    <message>
        <source>记录服务器未连接</source>
        <translation>Records server not connected</translation>
    </message>
    <message>
        <source>记录服务器已连接</source>
        <translation>Records server connected</translation>
    </message>
    <message>
        <source>记录服务器设置有误，记录保存在本机</source>
        <translation>Records server settings are wrong; records are kept on this computer</translation>
    </message>
    <message>
        <source>%1: 警告：%2</source>
        <translation>%1: warning: %2</translation>
    </message>
    <message>
        <source>读取装置参数失败：
%1</source>
        <translation>Loading the device settings failed:
%1</translation>
    </message>
    <message>
        <source>保存装置参数失败：
%1</source>
        <translation>Saving the device settings failed:
%1</translation>
    </message>
    <message>
        <source>数据记录失败：%1</source>
        <translation>Data record failed: %1</translation>
    </message>
    <message>
        <source>%1: 警告：录波数据未写入：%2</source>
        <translation>%1: warning: wave record not written: %2</translation>
    </message>
    <message>
        <source>%1；调速装置使用出厂参数运行</source>
        <translation>%1; the speed governor runs on its factory settings</translation>
    </message>
    <message>
        <source>%1：表“参数设定”中没有记录；调速装置保持现有参数</source>
        <translation>%1: the table “参数设定” holds no row; the speed governor keeps its present settings</translation>
    </message>
    <message>
        <source>%1；调速装置参数未保存</source>
        <translation>%1; the speed governor settings were not saved</translation>
    </message>
    <message>
        <source>%1；励磁装置使用出厂参数运行</source>
        <translation>%1; the excitation regulator runs on its factory settings</translation>
    </message>
    <message>
        <source>%1：表“参数设定”中没有记录；励磁装置保持现有参数</source>
        <translation>%1: the table “参数设定” holds no row; the excitation regulator keeps its present settings</translation>
    </message>
    <message>
        <source>%1；励磁装置参数未保存</source>
        <translation>%1; the excitation regulator settings were not saved</translation>
    </message>
    <message>
        <source>%1；同期装置使用出厂参数运行</source>
        <translation>%1; the synchronizer runs on its factory settings</translation>
    </message>
    <message>
        <source>%1：表“参数设定”中没有记录；同期装置保持现有参数</source>
        <translation>%1: the table “参数设定” holds no row; the synchronizer keeps its present settings</translation>
    </message>
    <message>
        <source>%1；同期装置参数未保存</source>
        <translation>%1; the synchronizer settings were not saved</translation>
    </message>
    <message>
        <source>%1；保护装置使用出厂参数运行</source>
        <translation>%1; the line protection relay runs on its factory settings</translation>
    </message>
    <message>
        <source>%1：表“参数设定”中没有记录；保护装置保持现有参数</source>
        <translation>%1: the table “参数设定” holds no row; the line protection relay keeps its present settings</translation>
    </message>
    <message>
        <source>%1；保护装置参数未保存</source>
        <translation>%1; the line protection settings were not saved</translation>
    </message>
    <message>
        <source>无法在 %1 中创建文件：%2</source>
        <translation>Cannot create a file in %1: %2</translation>
    </message>
    <message>
        <source>无法把录波数据命名为 %1：%2</source>
        <translation>Cannot name the wave record %1: %2</translation>
    </message>
    <message>
        <source>以 %1 命名的录波数据过多，未能保存</source>
        <translation>Too many wave records named %1; not saved</translation>
    </message>
    <message>
        <source>无法打开 %1</source>
        <translation>Cannot open %1</translation>
    </message>
    <message>
        <source>数据库驱动 QSQLITE 不可用</source>
        <translation>The database driver QSQLITE is not available</translation>
    </message>
    <message>
        <source>无法打开账号数据库 %1：%2</source>
        <translation>Cannot open the account database %1: %2</translation>
    </message>
    <message>
        <source>账号数据库不存在：%1</source>
        <translation>The account database does not exist: %1</translation>
    </message>
    <message>
        <source>无法读取账号表：%1</source>
        <translation>Cannot read the account table: %1</translation>
    </message>
    <message>
        <source>账号数据库中没有账号表“账号密码”（或它没有账号、密码、学校、权限列）</source>
        <translation>The account database has no account table “账号密码” (or the table lacks the columns 账号, 密码, 学校, 权限)</translation>
    </message>
    <message>
        <source>账号表“账号密码”缺少列：%1</source>
        <translation>The account table “账号密码” lacks the columns: %1</translation>
    </message>
    <message>
        <source>文件已存在，不会覆盖：%1</source>
        <translation>The file already exists and will not be overwritten: %1</translation>
    </message>
    <message>
        <source>无法创建 %1：%2</source>
        <translation>Cannot create %1: %2</translation>
    </message>
    <message>
        <source>无法建立账号表：%1</source>
        <translation>Cannot create the account table: %1</translation>
    </message>
    <message>
        <source>第 %1 行：账号为空，已跳过</source>
        <translation>Row %1: the account name is empty; skipped</translation>
    </message>
    <message>
        <source>第 %1 行（账号“%2”）：权限 %3 超出 32 位整数范围，已跳过</source>
        <translation>Row %1 (account “%2”): rights %3 exceed the 32-bit integer range; skipped</translation>
    </message>
    <message>
        <source>账号名为空</source>
        <translation>The account name is empty</translation>
    </message>
    <message>
        <source>无法写入账号表：%1</source>
        <translation>Cannot write the account table: %1</translation>
    </message>
    <message>
        <source>无法修改账号表：%1</source>
        <translation>Cannot change the account table: %1</translation>
    </message>
    <message>
        <source>数据传输失败：内存不足</source>
        <translation>Data transfer failed: out of memory</translation>
    </message>
    <message>
        <source>账号数据源地址无效：%1</source>
        <translation>The account source address is not valid: %1</translation>
    </message>
    <message>
        <source>账号数据源只支持 ftp、ftps、sftp 和 file 地址：%1</source>
        <translation>The account source supports only ftp, ftps, sftp and file addresses: %1</translation>
    </message>
    <message>
        <source>账号数据源地址中不得包含密码，请使用凭据文件</source>
        <translation>The account source address must not contain a password; use the credentials file</translation>
    </message>
    <message>
        <source>账号数据源地址没有指明文件：%1</source>
        <translation>The account source address names no file: %1</translation>
    </message>
    <message>
        <source>账号数据源地址含有控制字符</source>
        <translation>The account source address contains control characters</translation>
    </message>
    <message>
        <source>账号数据文件过大，已中止：超过 %1 的上限（gensetlab.ini [accounts] max_size）</source>
        <translation>Account file too large, stopped: over the limit of %1 (gensetlab.ini [accounts] max_size)</translation>
    </message>
    <message>
        <source>本地文件读写失败：无法写入 %1（%2）</source>
        <translation>Local file access failed: cannot write %1 (%2)</translation>
    </message>
    <message>
        <source>本地文件读写失败：无法读取 %1（%2）</source>
        <translation>Local file access failed: cannot read %1 (%2)</translation>
    </message>
    <message>
        <source>数据传输过慢，已中止：%1 秒内未完成（gensetlab.ini [accounts] transfer_timeout）</source>
        <translation>Data transfer too slow, stopped: not finished within %1 seconds (gensetlab.ini [accounts] transfer_timeout)</translation>
    </message>
    <message>
        <source>数据传输过慢，已中止：30 秒内几乎没有收到数据</source>
        <translation>Data transfer too slow, stopped: almost no data received in 30 seconds</translation>
    </message>
    <message>
        <source>服务器拒绝登录，请检查 FTP 账号和凭据文件：服务器没有及时接受登录（%1）</source>
        <translation>The server refused the login; check the FTP account and the credentials file: the server did not accept the login in time (%1)</translation>
    </message>
    <message>
        <source>账号数据文件不存在：%1（%2）</source>
        <translation>The account file does not exist: %1 (%2)</translation>
    </message>
    <message>
        <source>无法读取账号数据文件 %1（%2）</source>
        <translation>Cannot read the account file %1 (%2)</translation>
    </message>
    <message>
        <source>数据传输失败：%1</source>
        <translation>Data transfer failed: %1</translation>
    </message>
    <message>
        <source>服务器连接失败：服务器不提供 TLS 加密（gensetlab.ini [accounts] tls = required）：%1</source>
        <translation>Server connection failed: the server does not offer TLS encryption (gensetlab.ini [accounts] tls = required): %1</translation>
    </message>
    <message>
        <source>服务器连接失败：服务器证书未通过验证（gensetlab.ini [accounts] ca_file）：%1</source>
        <translation>Server connection failed: the server certificate did not pass verification (gensetlab.ini [accounts] ca_file): %1</translation>
    </message>
    <message>
        <source>无法读取证书颁发机构文件（gensetlab.ini [accounts] ca_file）：%1</source>
        <translation>Cannot read the certificate authority file (gensetlab.ini [accounts] ca_file): %1</translation>
    </message>
    <message>
        <source>服务器连接失败：%1</source>
        <translation>Server connection failed: %1</translation>
    </message>
    <message>
        <source>服务器拒绝登录，请检查 FTP 账号和凭据文件：%1</source>
        <translation>The server refused the login; check the FTP account and the credentials file: %1</translation>
    </message>
    <message>
        <source>服务器上没有账号数据文件：%1</source>
        <translation>The server has no account file: %1</translation>
    </message>
    <message>
        <source>数据传输已取消：%1</source>
        <translation>Data transfer cancelled: %1</translation>
    </message>
    <message>
        <source>本地文件读写失败：%1</source>
        <translation>Local file access failed: %1</translation>
    </message>
    <message>
        <source>本地文件读写失败：无法读取 %1</source>
        <translation>Local file access failed: cannot read %1</translation>
    </message>
    <message>
        <source>账号数据文件过大，未上传：超过 %1 的上限（gensetlab.ini [accounts] max_size）</source>
        <translation>Account file too large, not uploaded: over the limit of %1 (gensetlab.ini [accounts] max_size)</translation>
    </message>
    <message>
        <source>服务器不允许改名替换账号数据文件（%1），直接上传也失败：%2</source>
        <translation>The server does not allow replacing the account file by renaming (%1), and uploading it directly failed too: %2</translation>
    </message>
    <message>
        <source>服务器不允许改名替换账号数据文件，已直接上传，但无法读回核对：%1</source>
        <translation>The server does not allow replacing the account file by renaming; it was uploaded directly but could not be read back for checking: %1</translation>
    </message>
    <message>
        <source>服务器不允许改名替换账号数据文件，已直接上传，但读回的内容与上传的不同（%1 / %2 字节）；服务器上的文件可能已损坏</source>
        <translation>The server does not allow replacing the account file by renaming; it was uploaded directly, but what was read back differs from what was uploaded (%1 / %2 bytes); the file on the server may be damaged</translation>
    </message>
    <message>
        <source>服务器不允许改名替换账号数据文件，已改为直接上传，并已读回核对</source>
        <translation>The server does not allow replacing the account file by renaming; it was uploaded directly and checked by reading it back</translation>
    </message>
    <message>
        <source>数据传输失败：无法替换 %1</source>
        <translation>Data transfer failed: cannot replace %1</translation>
    </message>
    <message>
        <source>读取用户列表失败！
没有已下载的账号数据，请重新下载数据</source>
        <translation>Cannot read the user list.
No account data has been downloaded; download the data again.</translation>
    </message>
    <message>
        <source>读取用户列表失败！
%1</source>
        <translation>Cannot read the user list.
%1</translation>
    </message>
    <message>
        <source>无法计算密码散列（内存不足）</source>
        <translation>Cannot compute the password hash (out of memory)</translation>
    </message>
    <message>
        <source>修改密码失败！无法确认服务器上的修改：%1</source>
        <translation>Password not changed. The change on the server could not be confirmed: %1</translation>
    </message>
    <message>
        <source>修改密码成功！
%1</source>
        <translation>Password changed.
%1</translation>
    </message>
    <message>
        <source>修改密码失败！服务器上的账号数据同时被其他程序改写，%1 次修改都未能保留，请稍后再试</source>
        <translation>Password not changed. Another program rewrote the account data on the server at the same time and none of %1 attempts was kept; try again later.</translation>
    </message>
    <message>
        <source>没有可上传的账号数据文件</source>
        <translation>There is no account file to upload</translation>
    </message>
    <message>
        <source>请输入账号名</source>
        <translation>Enter an account name.</translation>
    </message>
    <message>
        <source>已创建账号“%1”</source>
        <translation>Account “%1” created.</translation>
    </message>
    <message>
        <source>请先连接服务器并下载数据！！！</source>
        <translation>Connect to the server and download the data first.</translation>
    </message>
    <message>
        <source>读取用户列表失败！</source>
        <translation>Cannot read the user list.</translation>
    </message>
    <message>
        <source>用户密码错误！</source>
        <translation>Wrong password.</translation>
    </message>
    <message>
        <source>软件已登陆，请先退出登陆</source>
        <translation>Already logged in; log out first.</translation>
    </message>
    <message>
        <source>请先登陆账号！</source>
        <translation>Log in first.</translation>
    </message>
    <message>
        <source>请修改当前登录账号密码！</source>
        <translation>Change the password of the account logged in.</translation>
    </message>
    <message>
        <source>两次输入不相同</source>
        <translation>The two entries differ.</translation>
    </message>
    <message>
        <source>修改密码成功！</source>
        <translation>Password changed.</translation>
    </message>
    <message>
        <source>修改密码失败！</source>
        <translation>Password not changed.</translation>
    </message>
    <message>
        <source>软件已登陆</source>
        <translation>Logged in</translation>
    </message>
    <message>
        <source>软件未登陆</source>
        <translation>Not logged in</translation>
    </message>
    <message>
        <source>服务器连接失败</source>
        <translation>Server connection failed</translation>
    </message>
    <message>
        <source>数据下载完成</source>
        <translation>Data downloaded</translation>
    </message>
</context>
<context>
    <name>gl::PrivateTempFile</name>
    <message>
        <source>无法在 %1 中创建临时文件：%2</source>
        <translation>Cannot create a temporary file in %1: %2</translation>
    </message>
    <message>
        <source>无法在 %1 中创建临时文件：文件被反复删除</source>
        <translation>Cannot create a temporary file in %1: the file was deleted again and again</translation>
    </message>
</context>
<context>
    <name>gl::Record</name>
    <message>
        <source>无法创建 %1：%2</source>
        <translation>Cannot create %1: %2</translation>
    </message>
    <message>
        <source>无法创建文件夹 %1：%2</source>
        <translation>Cannot create the folder %1: %2</translation>
    </message>
    <message>
        <source>无法读取 %1：%2</source>
        <translation>Cannot read %1: %2</translation>
    </message>
    <message>
        <source>%1：%2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>无法查看 %1 是否存在：%2</source>
        <translation>Cannot check whether %1 exists: %2</translation>
    </message>
    <message>
        <source>%1 不存在，已按出厂参数新建</source>
        <translation>%1 did not exist; it was created with the factory settings</translation>
    </message>
    <message>
        <source>无法打开 %1：%2</source>
        <translation>Cannot open %1: %2</translation>
    </message>
    <message>
        <source>%1 不存在，已按当前参数新建</source>
        <translation>%1 did not exist; it was created with the current settings</translation>
    </message>
    <message>
        <source>无法写入 %1：%2</source>
        <translation>Cannot write %1: %2</translation>
    </message>
    <message>
        <source>%1：表“参数设定”中原无记录；参数已保存为第一条记录</source>
        <translation>%1: the table “参数设定” held no row; the settings were saved as its first row</translation>
    </message>
</context>
<context>
    <name>gl::RecordsDestination::Worker</name>
    <message>
        <source>本机暂存文件无法写入（%1），记录已直接写入记录服务器</source>
        <translation>The local queue file cannot be written (%1); the record was written straight to the records server</translation>
    </message>
    <message>
        <source>记录未能保存：%1；%2</source>
        <translation>The record could not be saved: %1; %2</translation>
    </message>
    <message>
        <source>记录服务器拒收了这条记录（%1）；它保存在 %2 的表“未能发送”中</source>
        <translation>The records server refused this record (%1); it is kept in the table “未能发送” of %2</translation>
    </message>
    <message>
        <source>%1；未写入记录</source>
        <translation>%1; the record was not written</translation>
    </message>
    <message>
        <source>无法读回 %1</source>
        <translation>Cannot read back %1</translation>
    </message>
    <message>
        <source>无法创建临时文件夹：%1</source>
        <translation>Cannot create a temporary folder: %1</translation>
    </message>
    <message>
        <source>录波记录未能交给记录服务器（%1），已保存在本机 %2</source>
        <translation>The wave record could not be handed to the records server (%1); it was saved on this computer as %2</translation>
    </message>
    <message>
        <source>%1；%2</source>
        <translation>%1; %2</translation>
    </message>
    <message>
        <source>无法列出 %1：%2</source>
        <translation>Cannot list %1: %2</translation>
    </message>
    <message>
        <source>“%1”不是录波数据文件夹中的文件名</source>
        <translation>“%1” is not a file name in the wave record folder</translation>
    </message>
    <message>
        <source>无法读取 %1</source>
        <translation>Cannot read %1</translation>
    </message>
    <message>
        <source>%1 条记录在 %2 中等待发送，但本机没有设置记录服务器（[records] driver = postgresql）</source>
        <translation>%1 records are waiting in %2 to be sent, but no records server is set up on this computer ([records] driver = postgresql)</translation>
    </message>
    <message>
        <source>%1 条记录被记录服务器拒收（%2），已移到 %3 的表“未能发送”</source>
        <translation>The records server refused %1 records (%2); they were moved to the table “未能发送” in %3</translation>
    </message>
</context>
<context>
    <name>gl::RecordsQueue</name>
    <message>
        <source>无法创建文件夹 %1：%2</source>
        <translation>Cannot create the folder %1: %2</translation>
    </message>
    <message>
        <source>无法打开 %1：%2</source>
        <translation>Cannot open %1: %2</translation>
    </message>
    <message>
        <source>无法写入 %1：%2</source>
        <translation>Cannot write %1: %2</translation>
    </message>
    <message>
        <source>无法在 %1 中创建表“待发送”：%2</source>
        <translation>Cannot create the table “待发送” in %1: %2</translation>
    </message>
    <message>
        <source>无法在 %1 中创建表“未能发送”：%2</source>
        <translation>Cannot create the table “未能发送” in %1: %2</translation>
    </message>
    <message>
        <source>无法读取 %1：%2</source>
        <translation>Cannot read %1: %2</translation>
    </message>
    <message>
        <source>无法更新 %1：%2</source>
        <translation>Cannot update %1: %2</translation>
    </message>
</context>
<context>
    <name>gl::RecordsServer</name>
    <message>
        <source>%1：%2（%3）</source>
        <translation>%1: %2 (%3)</translation>
    </message>
    <message>
        <source>Qt SQL 的 PostgreSQL 驱动（QPSQL）不可用，无法连接记录服务器</source>
        <translation>The Qt SQL PostgreSQL driver (QPSQL) is not available; cannot connect to the records server</translation>
    </message>
    <message>
        <source>无法开始事务</source>
        <translation>cannot start a transaction</translation>
    </message>
    <message>
        <source>无法锁定记录表以检查其版本</source>
        <translation>cannot lock the record tables to check their version</translation>
    </message>
    <message>
        <source>无法查看记录表</source>
        <translation>cannot look up the record tables</translation>
    </message>
    <message>
        <source>无法读取记录表的版本</source>
        <translation>cannot read the version of the record tables</translation>
    </message>
    <message>
        <source>%1：数据库中已有表“数据记录”，但没有“记录库版本”，这些表不是本程序建立的；请为记录另建一个空数据库</source>
        <translation>%1: the database has a table “数据记录” but no “记录库版本”, so these tables were not made by this program; create a separate empty database for the records</translation>
    </message>
    <message>
        <source>%1：数据库中已有表“录波记录”，但没有“记录库版本”，这些表不是本程序建立的；请为记录另建一个空数据库</source>
        <translation>%1: the database has a table “录波记录” but no “记录库版本”, so these tables were not made by this program; create a separate empty database for the records</translation>
    </message>
    <message>
        <source>%1：记录表是第 %2 版，由较新的程序建立；本程序只认识到第 %3 版，不会写入。请为本工作站安装新版程序</source>
        <translation>%1: the record tables are version %2, made by a newer program; this program knows versions up to %3 and will not write to them. Install the new version of the program on this workstation</translation>
    </message>
    <message>
        <source>无法把记录表升级到第 %1 版，记录表保持原样</source>
        <translation>cannot upgrade the record tables to version %1; they are left as they were</translation>
    </message>
    <message>
        <source>无法记下记录表的版本</source>
        <translation>cannot note the version of the record tables</translation>
    </message>
    <message>
        <source>无法提交记录表的升级，记录表保持原样</source>
        <translation>cannot commit the upgrade of the record tables; they are left as they were</translation>
    </message>
    <message>
        <source>无法准备写入数据记录的语句</source>
        <translation>cannot prepare the statement that writes data records</translation>
    </message>
    <message>
        <source>无法准备写入录波记录的语句</source>
        <translation>cannot prepare the statement that writes wave records</translation>
    </message>
    <message>
        <source>记录 %1 未能写入</source>
        <translation>record %1 could not be written</translation>
    </message>
    <message>
        <source>无法提交写入的记录</source>
        <translation>cannot commit the records written</translation>
    </message>
    <message>
        <source>无法读取数据记录</source>
        <translation>cannot read the data records</translation>
    </message>
    <message>
        <source>%1：第 %2 条数据记录的%3</source>
        <translation>%1: data record %2: %3</translation>
    </message>
    <message>
        <source>无法读取录波记录</source>
        <translation>cannot read the wave records</translation>
    </message>
    <message>
        <source>“%1”不是录波记录的记录键</source>
        <translation>“%1” is not the key of a wave record</translation>
    </message>
    <message>
        <source>%1 上没有记录键为 %2 的录波记录</source>
        <translation>%1 has no wave record with the key %2</translation>
    </message>
</context>
<context>
    <name>gl::ServerStepServices</name>
    <message>
        <source>%1: 警告：录波数据未写入：%2</source>
        <translation>%1: warning: wave record not written: %2</translation>
    </message>
</context>
<context>
    <name>gl::WaveLines</name>
    <message>
        <source>第 %1 行：长于 %2 字节</source>
        <translation>Line %1: longer than %2 bytes</translation>
    </message>
</context>
<context>
    <name>gl::store</name>
    <message>
        <source>没有访问权限</source>
        <translation>access denied</translation>
    </message>
    <message>
        <source>没有访问权限（%1）</source>
        <translation>access denied (%1)</translation>
    </message>
    <message>
        <source>数据库正被其他程序使用</source>
        <translation>the database is in use by another program</translation>
    </message>
    <message>
        <source>数据库正被其他程序使用（%1）</source>
        <translation>the database is in use by another program (%1)</translation>
    </message>
    <message>
        <source>数据库已被锁定</source>
        <translation>the database is locked</translation>
    </message>
    <message>
        <source>数据库已被锁定（%1）</source>
        <translation>the database is locked (%1)</translation>
    </message>
    <message>
        <source>内存不足</source>
        <translation>out of memory</translation>
    </message>
    <message>
        <source>内存不足（%1）</source>
        <translation>out of memory (%1)</translation>
    </message>
    <message>
        <source>数据库为只读</source>
        <translation>the database is read-only</translation>
    </message>
    <message>
        <source>数据库为只读（%1）</source>
        <translation>the database is read-only (%1)</translation>
    </message>
    <message>
        <source>磁盘读写出错</source>
        <translation>disk read/write error</translation>
    </message>
    <message>
        <source>磁盘读写出错（%1）</source>
        <translation>disk read/write error (%1)</translation>
    </message>
    <message>
        <source>数据库文件已损坏</source>
        <translation>the database file is damaged</translation>
    </message>
    <message>
        <source>数据库文件已损坏（%1）</source>
        <translation>the database file is damaged (%1)</translation>
    </message>
    <message>
        <source>磁盘已满</source>
        <translation>the disk is full</translation>
    </message>
    <message>
        <source>磁盘已满（%1）</source>
        <translation>the disk is full (%1)</translation>
    </message>
    <message>
        <source>无法打开数据库文件</source>
        <translation>cannot open the database file</translation>
    </message>
    <message>
        <source>无法打开数据库文件（%1）</source>
        <translation>cannot open the database file (%1)</translation>
    </message>
    <message>
        <source>数据过大</source>
        <translation>data too large</translation>
    </message>
    <message>
        <source>数据过大（%1）</source>
        <translation>data too large (%1)</translation>
    </message>
    <message>
        <source>违反数据约束</source>
        <translation>data constraint violated</translation>
    </message>
    <message>
        <source>违反数据约束（%1）</source>
        <translation>data constraint violated (%1)</translation>
    </message>
    <message>
        <source>文件过大</source>
        <translation>file too large</translation>
    </message>
    <message>
        <source>文件过大（%1）</source>
        <translation>file too large (%1)</translation>
    </message>
    <message>
        <source>不是数据库文件</source>
        <translation>not a database file</translation>
    </message>
    <message>
        <source>不是数据库文件（%1）</source>
        <translation>not a database file (%1)</translation>
    </message>
    <message>
        <source>数值</source>
        <translation>number</translation>
    </message>
    <message>
        <source>32 位整数</source>
        <translation>32-bit integer</translation>
    </message>
    <message>
        <source>布尔值（0 或 1）</source>
        <translation>Boolean (0 or 1)</translation>
    </message>
    <message>
        <source>值</source>
        <translation>value</translation>
    </message>
</context>
<context>
    <name>gl::store::Connection</name>
    <message>
        <source>Qt SQL 的 SQLite 驱动不可用</source>
        <translation>The Qt SQL SQLite driver is not available</translation>
    </message>
</context>
<context>
    <name>std</name>
    <message>
        <source>无法在 %1 中创建文件：%2</source>
        <translation>Cannot create a file in %1: %2</translation>
    </message>
    <message>
        <source>无法写入 %1：%2</source>
        <translation>Cannot write %1: %2</translation>
    </message>
    <message>
        <source>无法把文件命名为 %1：%2</source>
        <translation>Cannot name the file %1: %2</translation>
    </message>
    <message>
        <source>[accounts] %1 含有未加引号的逗号，读作“%2”；请用双引号括起整个值</source>
        <translation>[accounts] %1 contains an unquoted comma and reads as “%2”; put the whole value in double quotes</translation>
    </message>
    <message>
        <source>[accounts] %1 不是文本（以 @ 开头的值请写作 @@）</source>
        <translation>[accounts] %1 is not text (write a value starting with @ as @@)</translation>
    </message>
    <message>
        <source>[accounts] %1 含有不是 UTF-8 的字节</source>
        <translation>[accounts] %1 contains bytes that are not UTF-8</translation>
    </message>
    <message>
        <source>无法创建文件夹 %1：%2</source>
        <translation>Cannot create the folder %1: %2</translation>
    </message>
    <message>
        <source>%1 已存在，但不是文件夹</source>
        <translation>%1 exists but is not a folder</translation>
    </message>
    <message>
        <source>二进制数据</source>
        <translation>binary data</translation>
    </message>
    <message>
        <source>列“%1”的值为 %2，不是数值</source>
        <translation>Column “%1” holds %2, not a number</translation>
    </message>
    <message>
        <source>列“%1”的值为 %2，不是32 位整数</source>
        <translation>Column “%1” holds %2, not a 32-bit integer</translation>
    </message>
    <message>
        <source>列“%1”的值为 %2，不是布尔值（0 或 1）</source>
        <translation>Column “%1” holds %2, not a Boolean (0 or 1)</translation>
    </message>
    <message>
        <source>第 %1 行：%2</source>
        <translation>Line %1: %2</translation>
    </message>
    <message>
        <source>缺少行号</source>
        <translation>line number missing</translation>
    </message>
    <message>
        <source>缺少第 %1 通道的数据</source>
        <translation>channel %1 data missing</translation>
    </message>
    <message>
        <source>“%1”不是整数</source>
        <translation>“%1” is not an integer</translation>
    </message>
    <message>
        <source>%1 超出 16 位整数的范围（-32768～32767）</source>
        <translation>%1 is outside the 16-bit integer range (-32768 to 32767)</translation>
    </message>
    <message>
        <source>%1 字节</source>
        <translation>%1 bytes</translation>
    </message>
    <message>
        <source>服务器对 %1 的回应：%2</source>
        <translation>server reply to %1: %2</translation>
    </message>
    <message>
        <source>服务器的回应：%1</source>
        <translation>server reply: %1</translation>
    </message>
    <message>
        <source>%1（服务器对 %2 的回应：%3）</source>
        <translation>%1 (server reply to %2: %3)</translation>
    </message>
    <message>
        <source>%1（服务器的回应：%2）</source>
        <translation>%1 (server reply: %2)</translation>
    </message>
    <message>
        <source>记录服务器未连接：记录已暂存在本机（%1），记录服务器恢复后自动发送</source>
        <translation>Records server not connected: the record is queued on this computer (%1) and is sent when the records server is back</translation>
    </message>
    <message>
        <source>记录服务器未连接：记录已暂存在本机（%1），记录服务器恢复后自动发送（%2）</source>
        <translation>Records server not connected: the record is queued on this computer (%1) and is sent when the records server is back (%2)</translation>
    </message>
</context>
</TS>
