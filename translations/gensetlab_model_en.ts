<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>gl</name>
    <message>
        <source>无穷大系统电压范围200-450</source>
        <translation>Infinite-bus voltage range is 200-450</translation>
    </message>
    <message>
        <source>无穷大系统电压必须是一个数</source>
        <translation>Infinite-bus voltage must be a number</translation>
    </message>
    <message>
        <source>告警信息</source>
        <translation>Alarm</translation>
    </message>
    <message>
        <source>清除</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>数据输入</source>
        <translation>Data entry</translation>
    </message>
    <message>
        <source>数据输入：%1</source>
        <translation>Data entry: %1</translation>
    </message>
    <message>
        <source>返回</source>
        <translation>Back</translation>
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
        <source>2QF合闸</source>
        <translation>Close 2QF</translation>
    </message>
    <message>
        <source>2QF跳闸</source>
        <translation>Trip 2QF</translation>
    </message>
    <message>
        <source>3QF合闸</source>
        <translation>Close 3QF</translation>
    </message>
    <message>
        <source>3QF跳闸</source>
        <translation>Trip 3QF</translation>
    </message>
    <message>
        <source>4QF合闸</source>
        <translation>Close 4QF</translation>
    </message>
    <message>
        <source>4QF跳闸</source>
        <translation>Trip 4QF</translation>
    </message>
    <message>
        <source>5QF合闸</source>
        <translation>Close 5QF</translation>
    </message>
    <message>
        <source>5QF跳闸</source>
        <translation>Trip 5QF</translation>
    </message>
    <message>
        <source>6QF合闸</source>
        <translation>Close 6QF</translation>
    </message>
    <message>
        <source>6QF跳闸</source>
        <translation>Trip 6QF</translation>
    </message>
    <message>
        <source>7QF合闸</source>
        <translation>Close 7QF</translation>
    </message>
    <message>
        <source>7QF跳闸</source>
        <translation>Trip 7QF</translation>
    </message>
    <message>
        <source>8QF合闸</source>
        <translation>Close 8QF</translation>
    </message>
    <message>
        <source>8QF跳闸</source>
        <translation>Trip 8QF</translation>
    </message>
    <message>
        <source>9QF合闸</source>
        <translation>Close 9QF</translation>
    </message>
    <message>
        <source>9QF跳闸</source>
        <translation>Trip 9QF</translation>
    </message>
    <message>
        <source>调速启动</source>
        <translation>Governor start</translation>
    </message>
    <message>
        <source>加速</source>
        <translation>Raise</translation>
    </message>
    <message>
        <source>减速</source>
        <translation>Lower</translation>
    </message>
    <message>
        <source>励磁启动</source>
        <translation>Excitation start</translation>
    </message>
    <message>
        <source>增磁</source>
        <translation>Raise</translation>
    </message>
    <message>
        <source>减磁</source>
        <translation>Lower</translation>
    </message>
    <message>
        <source>同期启动</source>
        <translation>Synchronizer start</translation>
    </message>
    <message>
        <source>故障投入</source>
        <translation>Fault on</translation>
    </message>
    <message>
        <source>A相故障</source>
        <translation>Phase A fault</translation>
    </message>
    <message>
        <source>B相故障</source>
        <translation>Phase B fault</translation>
    </message>
    <message>
        <source>C相故障</source>
        <translation>Phase C fault</translation>
    </message>
    <message>
        <source>接地故障</source>
        <translation>Earth fault</translation>
    </message>
    <message>
        <source>B相断线</source>
        <translation>Phase B open conductor</translation>
    </message>
    <message>
        <source>调速装置</source>
        <translation>Governor</translation>
    </message>
    <message>
        <source>励磁装置</source>
        <translation>Excitation</translation>
    </message>
    <message>
        <source>同期装置</source>
        <translation>Synchronizer</translation>
    </message>
    <message>
        <source>保护装置</source>
        <translation>Protection</translation>
    </message>
    <message>
        <source>查看数据</source>
        <translation>View data</translation>
    </message>
    <message>
        <source>负荷调节</source>
        <translation>Load</translation>
    </message>
    <message>
        <source>无穷大系统调节</source>
        <translation>Infinite bus</translation>
    </message>
    <message>
        <source>仿真时间比例</source>
        <translation>Simulation time scale</translation>
    </message>
    <message>
        <source>同期波形</source>
        <translation>Sync waves</translation>
    </message>
    <message>
        <source>数据记录</source>
        <translation>Data record</translation>
    </message>
    <message>
        <source>历史数据</source>
        <translation>History data</translation>
    </message>
    <message>
        <source>投</source>
        <translation>On</translation>
    </message>
    <message>
        <source>断</source>
        <translation>Br</translation>
    </message>
    <message>
        <source>原动机电枢电压</source>
        <translation>Armature voltage</translation>
    </message>
    <message>
        <source>原动机电枢电流</source>
        <translation>Armature current</translation>
    </message>
    <message>
        <source>发电机励磁电压</source>
        <translation>Field voltage</translation>
    </message>
    <message>
        <source>发电机励磁电流</source>
        <translation>Field current</translation>
    </message>
    <message>
        <source>机端电压</source>
        <translation>Terminal voltage</translation>
    </message>
    <message>
        <source>机端频率</source>
        <translation>Terminal freq.</translation>
    </message>
    <message>
        <source>定子电流A相</source>
        <translation>Stator current A</translation>
    </message>
    <message>
        <source>定子电流B相</source>
        <translation>Stator current B</translation>
    </message>
    <message>
        <source>定子电流C相</source>
        <translation>Stator current C</translation>
    </message>
    <message>
        <source>A母线电压</source>
        <translation>Bus A voltage</translation>
    </message>
    <message>
        <source>有功功率</source>
        <translation>Active power</translation>
    </message>
    <message>
        <source>无功功率</source>
        <translation>Reactive power</translation>
    </message>
    <message>
        <source>无穷大系统电压</source>
        <translation>System voltage</translation>
    </message>
    <message>
        <source>无穷大系统频率</source>
        <translation>System freq.</translation>
    </message>
    <message>
        <source>发电机</source>
        <translation>Generator</translation>
    </message>
    <message>
        <source>无穷大系统</source>
        <translation>Infinite bus</translation>
    </message>
    <message>
        <source>负载</source>
        <translation>Load</translation>
    </message>
    <message>
        <source>启动</source>
        <translation>Run</translation>
    </message>
    <message>
        <source>增速</source>
        <translation>Raise</translation>
    </message>
    <message>
        <source>原动机</source>
        <translation>Prime mover</translation>
    </message>
    <message>
        <source>A母线</source>
        <translation>Bus A</translation>
    </message>
    <message>
        <source>系统母线</source>
        <translation>System bus</translation>
    </message>
    <message>
        <source>自动装置</source>
        <translation>Automatic devices</translation>
    </message>
    <message>
        <source>微机调速装置</source>
        <translation>Digital Speed Governor</translation>
    </message>
    <message>
        <source>微机励磁调节器</source>
        <translation>Digital Excitation Regulator</translation>
    </message>
    <message>
        <source>微机准同期装置</source>
        <translation>Digital Synchronizer</translation>
    </message>
    <message>
        <source>微机线路保护装置</source>
        <translation>Digital Line Protection</translation>
    </message>
    <message>
        <source>参数设置</source>
        <translation>Parameters</translation>
    </message>
    <message>
        <source>一键启机</source>
        <translation>Auto start</translation>
    </message>
    <message>
        <source>调速实验</source>
        <translation>Governor test</translation>
    </message>
    <message>
        <source>系统设置</source>
        <translation>System setup</translation>
    </message>
    <message>
        <source>参数设置返回</source>
        <translation>Back from parameters</translation>
    </message>
    <message>
        <source>调速装置 主界面</source>
        <translation>Speed Governor  Main Page</translation>
    </message>
    <message>
        <source>运行状态显示</source>
        <translation>State</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>运行方式显示</source>
        <translation>Mode</translation>
    </message>
    <message>
        <source>开环</source>
        <translation>Open loop</translation>
    </message>
    <message>
        <source>闭环</source>
        <translation>Closed loop</translation>
    </message>
    <message>
        <source>控制方式显示</source>
        <translation>Control</translation>
    </message>
    <message>
        <source>就地</source>
        <translation>Local</translation>
    </message>
    <message>
        <source>远方</source>
        <translation>Remote</translation>
    </message>
    <message>
        <source>告警</source>
        <translation>Alarm</translation>
    </message>
    <message>
        <source>超速告警</source>
        <translation>Overspeed</translation>
    </message>
    <message>
        <source>实际转速</source>
        <translation>Actual speed</translation>
    </message>
    <message>
        <source>给定转速</source>
        <translation>Speed setpoint</translation>
    </message>
    <message>
        <source>功角</source>
        <translation>Power angle</translation>
    </message>
    <message>
        <source>调速系统参数设置</source>
        <translation>Governor Parameters</translation>
    </message>
    <message>
        <source>运行方式</source>
        <translation>Run mode</translation>
    </message>
    <message>
        <source>控制方式</source>
        <translation>Control mode</translation>
    </message>
    <message>
        <source>额定转速</source>
        <translation>Rated speed</translation>
    </message>
    <message>
        <source>功角补偿</source>
        <translation>Angle compensation</translation>
    </message>
    <message>
        <source>励磁主界面</source>
        <translation>Excitation Regulator  Main Page</translation>
    </message>
    <message>
        <source>机组参数</source>
        <translation>Unit ratings</translation>
    </message>
    <message>
        <source>基础运行设置</source>
        <translation>Basic operation</translation>
    </message>
    <message>
        <source>保护限制功能投退</source>
        <translation>Protection and Limiter Links</translation>
    </message>
    <message>
        <source>定值设置</source>
        <translation>Control Settings</translation>
    </message>
    <message>
        <source>限制定值设置</source>
        <translation>Limiter Settings</translation>
    </message>
    <message>
        <source>一键启励</source>
        <translation>Auto excite</translation>
    </message>
    <message>
        <source>合灭磁</source>
        <translation>Close FCB</translation>
    </message>
    <message>
        <source>分灭磁</source>
        <translation>Open FCB</translation>
    </message>
    <message>
        <source>保护限制投退</source>
        <translation>Protection links</translation>
    </message>
    <message>
        <source>控制限制参数</source>
        <translation>Control settings</translation>
    </message>
    <message>
        <source>基础运行设置返回</source>
        <translation>Back from basic operation</translation>
    </message>
    <message>
        <source>机组参数返回</source>
        <translation>Back from unit ratings</translation>
    </message>
    <message>
        <source>保护投退返回</source>
        <translation>Back from protection links</translation>
    </message>
    <message>
        <source>定值设置返回</source>
        <translation>Back from control settings</translation>
    </message>
    <message>
        <source>限制定值返回</source>
        <translation>Back from limiter settings</translation>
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
        <source>分</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>合</source>
        <translation>On</translation>
    </message>
    <message>
        <source>低励</source>
        <translation>Under-exc.</translation>
    </message>
    <message>
        <source>过励</source>
        <translation>Over-exc.</translation>
    </message>
    <message>
        <source>强励</source>
        <translation>Forcing</translation>
    </message>
    <message>
        <source>定子I</source>
        <translation>Stator I</translation>
    </message>
    <message>
        <source>励磁故障</source>
        <translation>Exc. fault</translation>
    </message>
    <message>
        <source>保护</source>
        <translation>Protection</translation>
    </message>
    <message>
        <source>PT断线</source>
        <translation>VT failure</translation>
    </message>
    <message>
        <source>低频</source>
        <translation>Low freq.</translation>
    </message>
    <message>
        <source>空载过压</source>
        <translation>No-load OV</translation>
    </message>
    <message>
        <source>灭磁开关</source>
        <translation>FCB</translation>
    </message>
    <message>
        <source>断路器位置</source>
        <translation>Breaker</translation>
    </message>
    <message>
        <source>启励方式</source>
        <translation>Build-up mode</translation>
    </message>
    <message>
        <source>软启动</source>
        <translation>Soft start</translation>
    </message>
    <message>
        <source>硬启动</source>
        <translation>Hard start</translation>
    </message>
    <message>
        <source>额定机端电压</source>
        <translation>Rated terminal voltage</translation>
    </message>
    <message>
        <source>额定定子电流</source>
        <translation>Rated stator current</translation>
    </message>
    <message>
        <source>额定励磁电压</source>
        <translation>Rated field voltage</translation>
    </message>
    <message>
        <source>额定励磁电流</source>
        <translation>Rated field current</translation>
    </message>
    <message>
        <source>机组功率因数</source>
        <translation>Rated power factor</translation>
    </message>
    <message>
        <source>自动KP</source>
        <translation>Auto Kp</translation>
    </message>
    <message>
        <source>自动Ti</source>
        <translation>Auto Ti</translation>
    </message>
    <message>
        <source>自动Td</source>
        <translation>Auto Td</translation>
    </message>
    <message>
        <source>手动KP</source>
        <translation>Manual Kp</translation>
    </message>
    <message>
        <source>手动Ti</source>
        <translation>Manual Ti</translation>
    </message>
    <message>
        <source>手动Td</source>
        <translation>Manual Td</translation>
    </message>
    <message>
        <source>幅赫限制倍率</source>
        <translation>V/Hz limit ratio</translation>
    </message>
    <message>
        <source>幅赫限制延时</source>
        <translation>V/Hz limit delay</translation>
    </message>
    <message>
        <source>过励倍率</source>
        <translation>Over-exc. ratio</translation>
    </message>
    <message>
        <source>过励延时</source>
        <translation>Over-exc. delay</translation>
    </message>
    <message>
        <source>定子电流Q1</source>
        <translation>Stator I Q1</translation>
    </message>
    <message>
        <source>定子电流Q2</source>
        <translation>Stator I Q2</translation>
    </message>
    <message>
        <source>欠励Q1</source>
        <translation>Under-exc. Q1</translation>
    </message>
    <message>
        <source>欠励Q2</source>
        <translation>Under-exc. Q2</translation>
    </message>
    <message>
        <source>强励倍率</source>
        <translation>Forcing ratio</translation>
    </message>
    <message>
        <source>强励最大时间</source>
        <translation>Max forcing time</translation>
    </message>
    <message>
        <source>冷却时间</source>
        <translation>Cooling time</translation>
    </message>
    <message>
        <source>调差</source>
        <translation>Droop</translation>
    </message>
    <message>
        <source>空载过压定值</source>
        <translation>No-load overvoltage</translation>
    </message>
    <message>
        <source>按键防粘</source>
        <translation>Key anti-stick</translation>
    </message>
    <message>
        <source>PT断线保护</source>
        <translation>VT failure protection</translation>
    </message>
    <message>
        <source>定子电流限制</source>
        <translation>Stator I limit</translation>
    </message>
    <message>
        <source>幅赫限制</source>
        <translation>V/Hz limit</translation>
    </message>
    <message>
        <source>过励限制</source>
        <translation>Over-excitation limit</translation>
    </message>
    <message>
        <source>欠励限制</source>
        <translation>Under-excitation limit</translation>
    </message>
    <message>
        <source>合闸失败</source>
        <translation>Closing failed</translation>
    </message>
    <message>
        <source>同期超时</source>
        <translation>Sync timeout</translation>
    </message>
    <message>
        <source>UG过压</source>
        <translation>UG overvoltage</translation>
    </message>
    <message>
        <source>UG低压</source>
        <translation>UG undervoltage</translation>
    </message>
    <message>
        <source>UG超频</source>
        <translation>UG overfreq.</translation>
    </message>
    <message>
        <source>UG低频</source>
        <translation>UG underfreq.</translation>
    </message>
    <message>
        <source>US过压</source>
        <translation>US overvoltage</translation>
    </message>
    <message>
        <source>US低压</source>
        <translation>US undervoltage</translation>
    </message>
    <message>
        <source>US超频</source>
        <translation>US overfreq.</translation>
    </message>
    <message>
        <source>US低频</source>
        <translation>US underfreq.</translation>
    </message>
    <message>
        <source>复归</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>功能菜单</source>
        <translation>Menu</translation>
    </message>
    <message>
        <source>功能菜单返回</source>
        <translation>Back from menu</translation>
    </message>
    <message>
        <source>同期参数</source>
        <translation>Sync Parameters</translation>
    </message>
    <message>
        <source>均频均压参数</source>
        <translation>Matching Parameters</translation>
    </message>
    <message>
        <source>控制参数</source>
        <translation>Control Parameters</translation>
    </message>
    <message>
        <source>越限参数</source>
        <translation>Limit Parameters</translation>
    </message>
    <message>
        <source>同期参数返回</source>
        <translation>Back from sync parameters</translation>
    </message>
    <message>
        <source>合闸时间</source>
        <translation>Closing time</translation>
    </message>
    <message>
        <source>均频均压返回</source>
        <translation>Back from matching</translation>
    </message>
    <message>
        <source>控制参数返回</source>
        <translation>Back from control parameters</translation>
    </message>
    <message>
        <source>越限参数返回</source>
        <translation>Back from limits</translation>
    </message>
    <message>
        <source>合闸时间返回</source>
        <translation>Back from closing time</translation>
    </message>
    <message>
        <source>合闸时间检测</source>
        <translation>Closing Time Test</translation>
    </message>
    <message>
        <source>同期主界面</source>
        <translation>Synchronizer  Main Page</translation>
    </message>
    <message>
        <source>工作模式显示</source>
        <translation>Mode</translation>
    </message>
    <message>
        <source>手动</source>
        <translation>Manual</translation>
    </message>
    <message>
        <source>半自动</source>
        <translation>Semi-auto</translation>
    </message>
    <message>
        <source>自动</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>同期方式显示</source>
        <translation>Method</translation>
    </message>
    <message>
        <source>时间</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>相角</source>
        <translation>Angle</translation>
    </message>
    <message>
        <source>均频显示</source>
        <translation>Freq. matching</translation>
    </message>
    <message>
        <source>停</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>启</source>
        <translation>On</translation>
    </message>
    <message>
        <source>均压显示</source>
        <translation>Volt. matching</translation>
    </message>
    <message>
        <source>断路器位置显示</source>
        <translation>Breaker</translation>
    </message>
    <message>
        <source>允许频差</source>
        <translation>Allowed freq. difference</translation>
    </message>
    <message>
        <source>允许压差</source>
        <translation>Allowed volt. difference</translation>
    </message>
    <message>
        <source>合闸相角</source>
        <translation>Closing angle</translation>
    </message>
    <message>
        <source>手动合闸</source>
        <translation>Manual closing</translation>
    </message>
    <message>
        <source>调速周期</source>
        <translation>Speed pulse period</translation>
    </message>
    <message>
        <source>调压周期</source>
        <translation>Voltage pulse period</translation>
    </message>
    <message>
        <source>调速比例因子</source>
        <translation>Speed pulse factor</translation>
    </message>
    <message>
        <source>调压比例因子</source>
        <translation>Voltage pulse factor</translation>
    </message>
    <message>
        <source>同期复归时间</source>
        <translation>Sync reset time</translation>
    </message>
    <message>
        <source>工作模式</source>
        <translation>Work mode</translation>
    </message>
    <message>
        <source>同期方式</source>
        <translation>Sync method</translation>
    </message>
    <message>
        <source>自动复归</source>
        <translation>Auto reset</translation>
    </message>
    <message>
        <source>合闸检测时间</source>
        <translation>Measured closing time</translation>
    </message>
    <message>
        <source>一次值</source>
        <translation>Primary values</translation>
    </message>
    <message>
        <source>定值</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>功能返回</source>
        <translation>Back from settings</translation>
    </message>
    <message>
        <source>电流保护压板</source>
        <translation>Overcurrent links</translation>
    </message>
    <message>
        <source>过负荷压板</source>
        <translation>Overload links</translation>
    </message>
    <message>
        <source>其他护压板</source>
        <translation>Other links</translation>
    </message>
    <message>
        <source>电流保护定值</source>
        <translation>Overcurrent settings</translation>
    </message>
    <message>
        <source>过负荷定值</source>
        <translation>Overload settings</translation>
    </message>
    <message>
        <source>重合定值</source>
        <translation>Reclose settings</translation>
    </message>
    <message>
        <source>其他保护定值</source>
        <translation>Other settings</translation>
    </message>
    <message>
        <source>保护报告</source>
        <translation>Protection report</translation>
    </message>
    <message>
        <source>SOE报告</source>
        <translation>SOE report</translation>
    </message>
    <message>
        <source>电流压板返回</source>
        <translation>Back from overcurrent links</translation>
    </message>
    <message>
        <source>过负荷压板返回</source>
        <translation>Back from overload links</translation>
    </message>
    <message>
        <source>其他压板返回</source>
        <translation>Back from other links</translation>
    </message>
    <message>
        <source>电流定值返回</source>
        <translation>Back from overcurrent settings</translation>
    </message>
    <message>
        <source>过负荷定值返回</source>
        <translation>Back from overload settings</translation>
    </message>
    <message>
        <source>重合闸定值返回</source>
        <translation>Back from reclose settings</translation>
    </message>
    <message>
        <source>其他定值返回</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>SOE返回</source>
        <translation>Back from SOE report</translation>
    </message>
    <message>
        <source>主界面</source>
        <translation>Main Page</translation>
    </message>
    <message>
        <source>保护设置</source>
        <translation>Protection Settings</translation>
    </message>
    <message>
        <source>其他保护压板</source>
        <translation>Other Protection Links</translation>
    </message>
    <message>
        <source>电流保护整定值</source>
        <translation>Overcurrent Settings</translation>
    </message>
    <message>
        <source>过负荷整定值</source>
        <translation>Overload Settings</translation>
    </message>
    <message>
        <source>重合闸整定</source>
        <translation>Reclosing Settings</translation>
    </message>
    <message>
        <source>其他保护整定</source>
        <translation>Other Protection Settings</translation>
    </message>
    <message>
        <source>SOE事件报告</source>
        <translation>SOE Event Report</translation>
    </message>
    <message>
        <source>告警灯</source>
        <translation>Alarm</translation>
    </message>
    <message>
        <source>故障灯</source>
        <translation>Fault</translation>
    </message>
    <message>
        <source>充电灯</source>
        <translation>Charged</translation>
    </message>
    <message>
        <source>电流总压板</source>
        <translation>Overcurrent master</translation>
    </message>
    <message>
        <source>电流I段压板</source>
        <translation>Overcurrent stage I</translation>
    </message>
    <message>
        <source>电流II段压板</source>
        <translation>Overcurrent stage II</translation>
    </message>
    <message>
        <source>电流III段压板</source>
        <translation>Overcurrent stage III</translation>
    </message>
    <message>
        <source>反时限压板</source>
        <translation>Inverse time</translation>
    </message>
    <message>
        <source>加速段压板</source>
        <translation>Acceleration stage</translation>
    </message>
    <message>
        <source>过负荷总压板</source>
        <translation>Overload master</translation>
    </message>
    <message>
        <source>过负荷告警压板</source>
        <translation>Overload alarm</translation>
    </message>
    <message>
        <source>过负荷跳闸压板</source>
        <translation>Overload trip</translation>
    </message>
    <message>
        <source>零序保护压板</source>
        <translation>Zero sequence</translation>
    </message>
    <message>
        <source>低电压压板</source>
        <translation>Undervoltage</translation>
    </message>
    <message>
        <source>低频减载压板</source>
        <translation>Under-freq. load shedding</translation>
    </message>
    <message>
        <source>重合闸压板</source>
        <translation>Auto-reclosing</translation>
    </message>
    <message>
        <source>TV断线闭锁压板</source>
        <translation>VT failure blocking</translation>
    </message>
    <message>
        <source>TV断线压板</source>
        <translation>VT failure</translation>
    </message>
    <message>
        <source>控制故障压板</source>
        <translation>Control circuit failure</translation>
    </message>
    <message>
        <source>电流I段方向</source>
        <translation>Stage I dir.</translation>
    </message>
    <message>
        <source>电流II段方向</source>
        <translation>Stage II dir.</translation>
    </message>
    <message>
        <source>电流III段方向</source>
        <translation>Stage III dir.</translation>
    </message>
    <message>
        <source>反时限方向</source>
        <translation>Inverse dir.</translation>
    </message>
    <message>
        <source>检同期</source>
        <translation>Sync check</translation>
    </message>
    <message>
        <source>检无压</source>
        <translation>Dead-line check</translation>
    </message>
    <message>
        <source>电流I段定值</source>
        <translation>Stage I current</translation>
    </message>
    <message>
        <source>延时</source>
        <translation>Delay</translation>
    </message>
    <message>
        <source>电流II段定值</source>
        <translation>Stage II current</translation>
    </message>
    <message>
        <source>电流III段定值</source>
        <translation>Stage III current</translation>
    </message>
    <message>
        <source>加速段定值</source>
        <translation>Acceleration current</translation>
    </message>
    <message>
        <source>反时限定值</source>
        <translation>Inverse-time current</translation>
    </message>
    <message>
        <source>过负荷告警定值</source>
        <translation>Overload alarm current</translation>
    </message>
    <message>
        <source>过负荷跳闸定值</source>
        <translation>Overload trip current</translation>
    </message>
    <message>
        <source>重合闸延时</source>
        <translation>Reclose delay</translation>
    </message>
    <message>
        <source>重合闸角度</source>
        <translation>Reclose angle</translation>
    </message>
    <message>
        <source>重合闸无压</source>
        <translation>Dead-line voltage</translation>
    </message>
    <message>
        <source>低电压定值</source>
        <translation>Undervoltage</translation>
    </message>
    <message>
        <source>零序电压定值</source>
        <translation>Zero-seq. voltage</translation>
    </message>
    <message>
        <source>频率</source>
        <translation>Frequency</translation>
    </message>
    <message>
        <source>功率因数</source>
        <translation>Power factor</translation>
    </message>
    <message>
        <source>加速段</source>
        <translation>Acceleration</translation>
    </message>
    <message>
        <source>前加速</source>
        <translation>Before reclose</translation>
    </message>
    <message>
        <source>后加速</source>
        <translation>After reclose</translation>
    </message>
    <message>
        <source>反时限曲线</source>
        <translation>Inverse-time curve</translation>
    </message>
    <message>
        <source>标准反时限</source>
        <translation>Standard inverse</translation>
    </message>
    <message>
        <source>非常反时限</source>
        <translation>Very inverse</translation>
    </message>
    <message>
        <source>极端反时限</source>
        <translation>Extremely inverse</translation>
    </message>
    <message>
        <source>机端UA</source>
        <translation>Terminal UA</translation>
    </message>
    <message>
        <source>机端UB</source>
        <translation>Terminal UB</translation>
    </message>
    <message>
        <source>机端UC</source>
        <translation>Terminal UC</translation>
    </message>
    <message>
        <source>系统侧UA</source>
        <translation>System UA</translation>
    </message>
    <message>
        <source>系统侧UB</source>
        <translation>System UB</translation>
    </message>
    <message>
        <source>系统侧UC</source>
        <translation>System UC</translation>
    </message>
</context>
</TS>
