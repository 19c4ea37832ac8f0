<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>Laboratory</name>
    <message>
        <source>教师启动</source>
        <translation>Teacher&apos;s start</translation>
    </message>
    <message>
        <source>告警信息</source>
        <translation>Alarm</translation>
    </message>
</context>
<context>
    <name>TMainForm</name>
    <message>
        <source>软件已登陆</source>
        <translation>Logged in</translation>
    </message>
</context>
<context>
    <name>gensetlab</name>
    <message>
        <source>%1 后面缺少参数</source>
        <translation>%1 needs a value</translation>
    </message>
    <message>
        <source>--lang 的值 &apos;%1&apos; 无效：应为 zh（中文）或 en（英文）</source>
        <translation>invalid --lang value &apos;%1&apos;: use zh (Chinese) or en (English)</translation>
    </message>
    <message>
        <source>未知的参数 &apos;%1&apos;</source>
        <translation>unknown option &apos;%1&apos;</translation>
    </message>
    <message>
        <source>--scenario 只能与 --snapshot 一起使用</source>
        <translation>--scenario can only be used with --snapshot</translation>
    </message>
    <message>
        <source>--data-root 指定的文件夹不存在：%1</source>
        <translation>the --data-root folder does not exist: %1</translation>
    </message>
    <message>
        <source>--data-root 指定的不是文件夹：%1</source>
        <translation>the --data-root path is not a folder: %1</translation>
    </message>
    <message>
        <source>无法访问 --data-root 指定的文件夹 %1</source>
        <translation>cannot open the --data-root folder %1</translation>
    </message>
    <message>
        <source>无法读取脚本 %1：这是一个文件夹</source>
        <translation>cannot read the script %1: it is a folder</translation>
    </message>
    <message>
        <source>无法读取脚本 %1：%2</source>
        <translation>cannot read the script %1: %2</translation>
    </message>
    <message>
        <source>脚本 %1 未正常结束（退出码 %2），未生成截图</source>
        <translation>the script %1 did not end normally (exit code %2); no snapshots were written</translation>
    </message>
</context>
<context>
    <name>gl::AccountSession</name>
    <message>
        <source>数据下载已取消</source>
        <translation>Download cancelled</translation>
    </message>
    <message>
        <source>数据下载失败</source>
        <translation>Download failed</translation>
    </message>
    <message>
        <source>错误</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>确认</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>本机还没有账号数据库（%1），也没有配置账号服务器。
现在创建第一个账号（教师账号）吗？</source>
        <translation>This computer has no account database yet (%1), and no account server is configured.
Create the first account (the teacher account) now?</translation>
    </message>
    <message>
        <source>账号数据源设置有误：%1</source>
        <translation>The account source is not set up correctly: %1</translation>
    </message>
</context>
<context>
    <name>gl::CloseQuestion</name>
    <message>
        <source>装置定值参数未能全部保存，未保存的装置保持原来的定值：
%1</source>
        <translation>Not all device settings could be saved; the devices not saved keep their previous settings:
%1</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>告警信息</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>是否保存装置定值参数?</source>
        <translation>Save the device settings?</translation>
    </message>
</context>
<context>
    <name>gl::DataRootLock</name>
    <message>
        <source>无法创建数据文件夹 %1：%2</source>
        <translation>Cannot create the data folder %1: %2</translation>
    </message>
    <message>
        <source>GensetLab 已经在运行，正在使用数据文件夹 %1（进程 %2）。同一数据文件夹只能运行一个 GensetLab，请使用已经打开的窗口。</source>
        <translation>GensetLab is already running with the data folder %1 (process %2). Only one GensetLab can run on a data folder; please use the window already open.</translation>
    </message>
    <message>
        <source>数据文件夹 %1 中的锁文件 %2 无法读取。如果没有 GensetLab 正在使用这个文件夹，请删除它后再启动。</source>
        <translation>The lock file %2 in the data folder %1 cannot be read. If no GensetLab is using this folder, delete the file and start again.</translation>
    </message>
    <message>
        <source>无法在数据文件夹 %1 中建立锁文件 %2：没有写入权限。</source>
        <translation>Cannot create the lock file %2 in the data folder %1: no write permission.</translation>
    </message>
    <message>
        <source>无法在数据文件夹 %1 中建立锁文件 %2。</source>
        <translation>Cannot create the lock file %2 in the data folder %1.</translation>
    </message>
</context>
<context>
    <name>gl::RecordsFilterBar</name>
    <message>
        <source>全部</source>
        <translation>All</translation>
    </message>
    <message>
        <source>账号</source>
        <translation>Account</translation>
    </message>
    <message>
        <source>工作站</source>
        <translation>Workstation</translation>
    </message>
    <message>
        <source>日期</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>“%1”不是日期（例如 2024-03-05）</source>
        <translation>“%1” is not a date (e.g. 2024-03-05)</translation>
    </message>
</context>
<context>
    <name>gl::ServerWaveRecordPicker</name>
    <message>
        <source>打开</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>查看</source>
        <translation>View</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>正在读取…</source>
        <translation>Reading…</translation>
    </message>
    <message>
        <source>读取失败：%1</source>
        <translation>Reading failed: %1</translation>
    </message>
    <message>
        <source>共 %1 条录波记录（最新的在前）</source>
        <translation>%1 wave records (newest first)</translation>
    </message>
    <message>
        <source>账号 %1&#x3000;工作站 %2</source>
        <translation>Account %1   Workstation %2</translation>
    </message>
</context>
<context>
    <name>gl::Snapshots</name>
    <message>
        <source>无法创建文件夹 %1</source>
        <translation>Cannot create the folder %1</translation>
    </message>
    <message>
        <source>无法写入 %1：%2</source>
        <translation>Cannot write %1: %2</translation>
    </message>
</context>
<context>
    <name>gl::TAboutSoftware</name>
    <message>
        <source>关于</source>
        <translation>About</translation>
    </message>
    <message>
        <source>版本：</source>
        <translation>Version:</translation>
    </message>
    <message>
        <source>物理内存：</source>
        <translation>Physical memory:</translation>
    </message>
    <message>
        <source>内存使用率：</source>
        <translation>Memory in use:</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>未知</source>
        <translation>Unknown</translation>
    </message>
</context>
<context>
    <name>gl::TConnectH</name>
    <message>
        <source>正在取消……</source>
        <translation>Cancelling…</translation>
    </message>
    <message>
        <source>连接服务器</source>
        <translation>Connect to Server</translation>
    </message>
    <message>
        <source>连接服务器......</source>
        <translation>Connecting to the server...</translation>
    </message>
    <message>
        <source>正在下载数据中。。。</source>
        <translation>Downloading the data...</translation>
    </message>
</context>
<context>
    <name>gl::TFirstAccount</name>
    <message>
        <source>创建第一个账号</source>
        <translation>Create the First Account</translation>
    </message>
    <message>
        <source>这是本机的第一个账号（教师账号），以后可用它登录，
再用 gensetlab-cli accounts add 为学生添加账号。</source>
        <translation>This is the first account of this computer (the teacher account). Log in with it,
then add the students&apos; accounts with gensetlab-cli accounts add.</translation>
    </message>
    <message>
        <source>用户账号：</source>
        <translation>Account:</translation>
    </message>
    <message>
        <source>用户密码：</source>
        <translation>Password:</translation>
    </message>
    <message>
        <source>确认密码：</source>
        <translation>Confirm password:</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>请输入账号名</source>
        <translation>Please enter an account name</translation>
    </message>
    <message>
        <source>教师账号的密码不能为空</source>
        <translation>The teacher account needs a password</translation>
    </message>
    <message>
        <source>无法创建账号数据库：%1</source>
        <translation>Cannot create the account database: %1</translation>
    </message>
</context>
<context>
    <name>gl::THistoryF</name>
    <message>
        <source>历史数据</source>
        <translation>History Data</translation>
    </message>
    <message>
        <source>无法读取数据记录：%1</source>
        <translation>Cannot read the data records: %1</translation>
    </message>
    <message>
        <source>正在读取…</source>
        <translation>Reading…</translation>
    </message>
    <message>
        <source>读取失败：%1</source>
        <translation>Reading failed: %1</translation>
    </message>
    <message>
        <source>共 %1 条记录</source>
        <translation>%1 records</translation>
    </message>
    <message>
        <source>序号 %1&#x3000;记录时间 %2</source>
        <translation>No. %1   Recorded %2</translation>
    </message>
    <message>
        <source>账号 %1&#x3000;工作站 %2</source>
        <translation>Account %1   Workstation %2</translation>
    </message>
    <message>
        <source>导出数据</source>
        <translation>Export Data</translation>
    </message>
    <message>
        <source>数据记录.csv</source>
        <translation>data-records.csv</translation>
    </message>
    <message>
        <source>CSV 文件 (*.csv)</source>
        <translation>CSV files (*.csv)</translation>
    </message>
    <message>
        <source>实际转速</source>
        <translation>Speed</translation>
    </message>
    <message>
        <source>给定转速</source>
        <translation>Speed ref.</translation>
    </message>
    <message>
        <source>电枢电压</source>
        <translation>Arm. U</translation>
    </message>
    <message>
        <source>电枢电流</source>
        <translation>Arm. I</translation>
    </message>
    <message>
        <source>功角</source>
        <translation>Angle</translation>
    </message>
    <message>
        <source>运行方式</source>
        <translation>Mode</translation>
    </message>
    <message>
        <source>机端电压</source>
        <translation>Terminal U</translation>
    </message>
    <message>
        <source>给定机端电压</source>
        <translation>U setpoint</translation>
    </message>
    <message>
        <source>励磁电压</source>
        <translation>Field U</translation>
    </message>
    <message>
        <source>励磁电流</source>
        <translation>Field I</translation>
    </message>
    <message>
        <source>给定励磁电流</source>
        <translation>IF setpoint</translation>
    </message>
    <message>
        <source>定子电流</source>
        <translation>Stator I</translation>
    </message>
    <message>
        <source>有功功率</source>
        <translation>Active P</translation>
    </message>
    <message>
        <source>无功功率</source>
        <translation>Reactive Q</translation>
    </message>
    <message>
        <source>控制角</source>
        <translation>Firing angle</translation>
    </message>
    <message>
        <source>功率因素</source>
        <translation>Power factor</translation>
    </message>
    <message>
        <source>频率</source>
        <translation>Frequency</translation>
    </message>
    <message>
        <source>调速相关数据</source>
        <translation>Governor Data</translation>
    </message>
    <message>
        <source>励磁相关数据</source>
        <translation>Excitation Data</translation>
    </message>
    <message>
        <source>同期相关数据</source>
        <translation>Synchronizer Data</translation>
    </message>
    <message>
        <source>闭环</source>
        <translation>Closed</translation>
    </message>
    <message>
        <source>开环</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>恒UG</source>
        <translation>Const UG</translation>
    </message>
    <message>
        <source>恒IF</source>
        <translation>Const IF</translation>
    </message>
    <message>
        <source>恒a</source>
        <translation>Const angle</translation>
    </message>
    <message>
        <source>恒Q</source>
        <translation>Const Q</translation>
    </message>
    <message>
        <source>数据记录</source>
        <translation>Data Record</translation>
    </message>
    <message>
        <source>数据记录失败：%1</source>
        <translation>Data record failed: %1</translation>
    </message>
    <message>
        <source>查看数据</source>
        <translation>Show Records</translation>
    </message>
    <message>
        <source>清除数据</source>
        <translation>Clear Data</translation>
    </message>
</context>
<context>
    <name>gl::TLoad</name>
    <message>
        <source>1.5千欧</source>
        <translation>1.5 kΩ</translation>
    </message>
    <message>
        <source>900欧</source>
        <translation>900 Ω</translation>
    </message>
    <message>
        <source>600欧</source>
        <translation>600 Ω</translation>
    </message>
    <message>
        <source>300欧</source>
        <translation>300 Ω</translation>
    </message>
    <message>
        <source>5000欧</source>
        <translation>5000 Ω</translation>
    </message>
    <message>
        <source>3000欧</source>
        <translation>3000 Ω</translation>
    </message>
    <message>
        <source>2000欧</source>
        <translation>2000 Ω</translation>
    </message>
    <message>
        <source>1000欧</source>
        <translation>1000 Ω</translation>
    </message>
    <message>
        <source>1QF合闸</source>
        <translation>Close 1QF</translation>
    </message>
    <message>
        <source>1QF跳闸</source>
        <translation>Trip 1QF</translation>
    </message>
    <message>
        <source>负载调节</source>
        <translation>Load Control</translation>
    </message>
    <message>
        <source>电阻负载</source>
        <translation>Resistive load</translation>
    </message>
    <message>
        <source>电感负载</source>
        <translation>Inductive load</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>gl::TLoadOn</name>
    <message>
        <source>登录界面</source>
        <translation>Login</translation>
    </message>
    <message>
        <source>登 录 界 面</source>
        <translation>Log In</translation>
    </message>
    <message>
        <source>确认密码：</source>
        <translation>Confirm password:</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>退出登陆</source>
        <translation>Log out</translation>
    </message>
    <message>
        <source>更改密码</source>
        <translation>Change password</translation>
    </message>
    <message>
        <source>用户账号：</source>
        <translation>Account:</translation>
    </message>
    <message>
        <source>用户密码：</source>
        <translation>Password:</translation>
    </message>
</context>
<context>
    <name>gl::TMainForm</name>
    <message>
        <source>软件未登陆</source>
        <translation>Not logged in</translation>
    </message>
    <message>
        <source>软件登录</source>
        <translation>Log In</translation>
    </message>
    <message>
        <source>下载数据</source>
        <translation>Download Data</translation>
    </message>
    <message>
        <source>帮助</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>帮助文件</source>
        <translation>Help Document</translation>
    </message>
    <message>
        <source>关于...</source>
        <translation>About...</translation>
    </message>
    <message>
        <source>视频网站</source>
        <translation>Video Tutorials</translation>
    </message>
    <message>
        <source>工具栏</source>
        <translation>Toolbar</translation>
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
        <source>%1 条记录等待发送</source>
        <translation>%1 records waiting to be sent</translation>
    </message>
    <message>
        <source>记录数据</source>
        <translation>Record Data</translation>
    </message>
    <message>
        <source>录波设置</source>
        <translation>Wave Recording Settings</translation>
    </message>
    <message>
        <source>系统震荡失稳</source>
        <translation>System oscillating, unstable</translation>
    </message>
    <message>
        <source>系统运行正常</source>
        <translation>System running normally</translation>
    </message>
    <message>
        <source>数据记录</source>
        <translation>Data Record</translation>
    </message>
    <message>
        <source>数据记录失败：%1</source>
        <translation>Data record failed: %1</translation>
    </message>
    <message>
        <source>告警信息</source>
        <translation>Alarm</translation>
    </message>
    <message>
        <source>录波数据未写入：%1</source>
        <translation>Wave record not written: %1</translation>
    </message>
</context>
<context>
    <name>gl::TSyetemPower</name>
    <message>
        <source>无穷大电源调节</source>
        <translation>Infinite Bus Voltage</translation>
    </message>
    <message>
        <source>无穷大系统电压：</source>
        <translation>System voltage:</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>告警信息</source>
        <translation>Warning</translation>
    </message>
</context>
<context>
    <name>gl::TViewData</name>
    <message>
        <source>A母线</source>
        <translation>Bus A</translation>
    </message>
    <message>
        <source>B母线</source>
        <translation>Bus B</translation>
    </message>
    <message>
        <source>K1母线</source>
        <translation>Bus K1</translation>
    </message>
    <message>
        <source>K2母线</source>
        <translation>Bus K2</translation>
    </message>
    <message>
        <source>L1线路</source>
        <translation>Line L1</translation>
    </message>
    <message>
        <source>L2线路</source>
        <translation>Line L2</translation>
    </message>
    <message>
        <source>L3线路</source>
        <translation>Line L3</translation>
    </message>
    <message>
        <source>L4线路</source>
        <translation>Line L4</translation>
    </message>
    <message>
        <source>实际转速</source>
        <translation>Speed</translation>
    </message>
    <message>
        <source>电枢电压</source>
        <translation>Armature U</translation>
    </message>
    <message>
        <source>电枢电流</source>
        <translation>Armature I</translation>
    </message>
    <message>
        <source>功角</source>
        <translation>Power angle</translation>
    </message>
    <message>
        <source>机端电压</source>
        <translation>Terminal U</translation>
    </message>
    <message>
        <source>定子电流</source>
        <translation>Stator I</translation>
    </message>
    <message>
        <source>励磁电压</source>
        <translation>Field U</translation>
    </message>
    <message>
        <source>励磁电流</source>
        <translation>Field I</translation>
    </message>
    <message>
        <source>有功功率</source>
        <translation>Active P</translation>
    </message>
    <message>
        <source>无功功率</source>
        <translation>Reactive Q</translation>
    </message>
    <message>
        <source>功率因素</source>
        <translation>Power factor</translation>
    </message>
    <message>
        <source>频率</source>
        <translation>Frequency</translation>
    </message>
    <message>
        <source>相位差</source>
        <translation>Phase diff.</translation>
    </message>
    <message>
        <source>A相电压</source>
        <translation>Voltage A</translation>
    </message>
    <message>
        <source>A相相位</source>
        <translation>Angle A</translation>
    </message>
    <message>
        <source>B相电压</source>
        <translation>Voltage B</translation>
    </message>
    <message>
        <source>B相相位</source>
        <translation>Angle B</translation>
    </message>
    <message>
        <source>C相电压</source>
        <translation>Voltage C</translation>
    </message>
    <message>
        <source>C相相位</source>
        <translation>Angle C</translation>
    </message>
    <message>
        <source>A相电流</source>
        <translation>Current A</translation>
    </message>
    <message>
        <source>B相电流</source>
        <translation>Current B</translation>
    </message>
    <message>
        <source>C相电流</source>
        <translation>Current C</translation>
    </message>
    <message>
        <source>发电机组</source>
        <translation>Generator set</translation>
    </message>
    <message>
        <source>母线电压</source>
        <translation>Bus voltages</translation>
    </message>
    <message>
        <source>线路电流</source>
        <translation>Line currents</translation>
    </message>
    <message>
        <source>查看数据</source>
        <translation>Live Data</translation>
    </message>
</context>
<context>
    <name>gl::TWaveDisp</name>
    <message>
        <source>同期波形</source>
        <translation>Synchronization Waves</translation>
    </message>
    <message>
        <source>显示波形选择</source>
        <translation>Waves Shown</translation>
    </message>
    <message>
        <source>新录波数据：</source>
        <translation>New wave records:</translation>
    </message>
    <message>
        <source>显示</source>
        <translation>Show</translation>
    </message>
    <message>
        <source>打开</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>清除</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>%1 不是录波数据：%2</source>
        <translation>%1 is not a wave record: %2</translation>
    </message>
    <message>
        <source>当前：%1</source>
        <translation>Current: %1</translation>
    </message>
    <message>
        <source>记录服务器上的新录波</source>
        <translation>New wave records on the records server</translation>
    </message>
    <message>
        <source>正在读取…</source>
        <translation>Reading…</translation>
    </message>
    <message>
        <source>正在读取 %1…</source>
        <translation>Reading %1…</translation>
    </message>
    <message>
        <source>读取失败：%1</source>
        <translation>Reading failed: %1</translation>
    </message>
    <message>
        <source>%1 不是完整的录波数据</source>
        <translation>%1 is not a complete wave record</translation>
    </message>
    <message>
        <source>%1
账号 %2&#x3000;工作站 %3&#x3000;%4</source>
        <translation>%1
Account %2   Workstation %3   %4</translation>
    </message>
</context>
<context>
    <name>gl::Translations</name>
    <message>
        <source>%1：[desk] language “%2”应为 zh 或 en，使用中文</source>
        <translation>%1: [desk] language &quot;%2&quot; must be zh or en; Chinese is used</translation>
    </message>
    <message>
        <source>无法读取英文翻译 %1，界面保持中文（the English translation %1 cannot be read; the program stays Chinese）</source>
        <translation>The English translation %1 cannot be read; the program stays Chinese</translation>
    </message>
    <message>
        <source>找不到英文翻译 %1，界面保持中文（the English translation %1 is missing; the program stays Chinese）</source>
        <translation>The English translation %1 is missing; the program stays Chinese</translation>
    </message>
</context>
<context>
    <name>gl::WaveRecordPicker</name>
    <message>
        <source>打开</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>%1（最新的在前）</source>
        <translation>%1 (newest first)</translation>
    </message>
    <message>
        <source>其他文件…</source>
        <translation>Other file…</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
</TS>
