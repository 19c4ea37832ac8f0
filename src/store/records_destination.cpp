/*
 * Runs the reading and writing of data and wave records as tasks on one worker thread, against
 * local files or against a server backed by a local queue. The public calls pack their arguments
 * into a task; the asynchronous ones hand its answer to a Reply, the blocking ones wait on a
 * future. On the server path a write ends in Deliver, which sends directly when nothing waits and
 * otherwise adds to the queue and drains it. M guards what callers and worker share, and Publish
 * tells status changes after releasing it. When idle, Loop tries the server again once NextTry has
 * passed.
 */
#include "store/records_destination.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <fstream>
#include <future>
#include <mutex>
#include <optional>
#include <sstream>
#include <string_view>
#include <system_error>
#include <tuple>

#include <QCoreApplication>
#include <QDateTime>
#include <QMetaObject>
#include <QPointer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include "core/text.h"
#include "store/installation.h"
#include "store/records_queue.h"
#include "store/records_server.h"
#include "store/store_table.h"
#include "store/wave_file.h"

namespace gl {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Where a completion goes: the application's thread while the context lives,
// else (no context, no application object) the worker's own thread.
struct Reply {
    QPointer<QObject> Context;
    // Tells "no context was given" from "the context has since been destroyed": Context is null in
    // both cases, but the first still runs the completion and the second drops it.
    bool HasContext = false;

    // Runs on the caller's thread, so the context has to be alive at the moment of the call; from
    // then on the QPointer notices its end.
    explicit Reply(QObject* context) : Context(context), HasContext(context != nullptr) {}

    // Takes the answer by value because the queued call runs after the sender has moved on; the
    // closure owns its own copies of answer, callback and guarded pointer.
    template <class Answer>
    void Send(const std::function<void(const Answer&)>& done, Answer answer) const
    {
        if (!done) return;
        QCoreApplication* app = QCoreApplication::instance();
        if (!HasContext || app == nullptr) {
            done(answer);
            return;
        }
        QMetaObject::invokeMethod(
            app, [context = Context, done, answer = std::move(answer)] {
                // Looked at only now, on the application's thread, not when the answer was posted:
                // the context may have gone while the call waited in the event queue.
                if (context) done(answer);
            },
            Qt::QueuedConnection);
    }
};

// Gives nullopt when the file cannot be opened. An empty file gives an empty string: inserting
// nothing sets the fail bit of out, and only in is looked at.
std::optional<std::string> ReadBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return out.str();
}

// The COMTRADE pair a writer put beside a wave file: the same name with
// .cfg and .dat (either case).
void ReadCompanions(const fs::path& waveFile, WaveRecordContent& content)
{
    std::error_code ec;
    const std::string stem = waveFile.stem().string();
    // With an error code a folder that cannot be listed gives an empty loop, so Cfg and Dat stay
    // unset and the wave record is still usable without its pair.
    for (const auto& entry : fs::directory_iterator(waveFile.parent_path(), ec)) {
        const fs::path& p = entry.path();
        // The whole stem must agree, so "2021-4-16-9-5-3_2.txt" takes "2021-4-16-9-5-3_2.cfg" and
        // not the pair of the file without "_2".
        if (p.stem().string() != stem || !entry.is_regular_file(ec)) continue;
        const QString ext = QString::fromStdString(p.extension().string()).toLower();
        if (ext == ".cfg") content.Cfg = ReadBytes(p);
        else if (ext == ".dat") content.Dat = ReadBytes(p);
    }
}

// The local time a wave file's name tells ("2021-4-16-9-5-3.txt", perhaps
// with "_2"); 0 when it is not such a name.
int64_t WaveFileTimeMs(const std::string& name)
{
    static const QRegularExpression shape(
        QStringLiteral("^(\\d{1,4})-(\\d{1,2})-(\\d{1,2})-(\\d{1,2})-(\\d{1,2})-(\\d{1,2})(_\\d+)?\\.txt$"));
    const QRegularExpressionMatch m = shape.match(QString::fromStdString(name));
    if (!m.hasMatch()) return 0;
    // The shape only counts digits, so "2021-2-30-9-5-3.txt" matches it; the date check is what
    // turns such a name into 0. For "2021-4-16-9-5-3_2.txt" the parts give 16 April 2021,
    // 09:05:03, and the "_2" has no part in the time.
    const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const QTime t(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    if (!d.isValid() || !t.isValid()) return 0;
    return QDateTime(d, t).toMSecsSinceEpoch();
}

// Reads a record's time stamp as local time, first with milliseconds ("2021-04-16 09:05:03.120"),
// then without. An empty or unreadable stamp gives 0, the same mark for "no time" that
// WaveFileTimeMs uses.
int64_t StampTimeMs(const std::string& stamp)
{
    if (stamp.empty()) return 0;
    QDateTime t = QDateTime::fromString(QString::fromStdString(stamp), QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    if (!t.isValid()) t = QDateTime::fromString(QString::fromStdString(stamp), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return t.isValid() ? t.toMSecsSinceEpoch() : 0;
}

}  // namespace

// The state and the thread behind a RecordsDestination. Methods that touch Server or Queue run
// only as tasks on the worker's thread, which is why those two need no lock; a new method that
// uses them has to be posted as well.
struct RecordsDestination::Worker {
    // Not changed after construction, as Options is not: callers' threads read it without M, and
    // Settings() and StartupMessage() hand out references into it that last as long as the
    // destination.
    RecordsSettingsLoad Load;
    RecordsOptions Options;

    // Shared with the callers' threads, under M.
    mutable std::mutex M;
    std::condition_variable Wake;
    std::deque<std::function<void()>> Tasks;
    bool Stopping = false;
    std::string CurrentAccount;
    bool ServerDown = false;
    bool EverConnected = false;
    // Starts at the clock's epoch, so no waiting time applies until MarkDown sets one; records
    // left over from an earlier run can be tried as soon as the worker is idle.
    Clock::time_point NextTry{};
    std::string Detail;
    // The last count taken of the queue, kept here so that Status() and the idle loop need not
    // open the queue file.
    int64_t Pending = 0;
    // The status last told to the observer; Publish compares with it to tell only changes.
    RecordsStatus Published;
    std::function<void(const RecordsStatus&)> StatusObserver;
    // Optional because a Reply cannot be made without naming a context, even a null one;
    // SetStatusObserver sets it together with StatusObserver.
    std::optional<Reply> StatusReply;

    // The worker thread's own.
    std::optional<RecordsServer> Server;
    std::optional<RecordsQueue> Queue;
    // A thread of Qt's own: the worker uses Qt SQL, and Qt keeps data for
    // every thread it runs on that a std::thread would leave behind.
    std::unique_ptr<QThread> Thread;
    std::promise<void> WorkFinished;
    std::future<void> WorkDone;

    Worker(RecordsSettingsLoad load, RecordsOptions options) : Load(std::move(load)), Options(options)
    {
        // The queue is opened for the local driver too: PushNow and CheckNow report records that
        // still wait from a time when a server was set.
        Queue.emplace(Load.Settings.DataRoot);
        if (Load.Settings.Driver == RecordsDriver::Postgresql && Options.ConnectAtStart)
            Tasks.push_back([this] { Connect(); });
        // Put in front of Connect, so the count of waiting records is known before the first
        // answer about the server is published. No lock is needed for Tasks here, as the thread
        // does not run yet.
        Tasks.push_front([this] { RefreshPending(); });
        // The end of the work is also told through a promise: a sanitizer
        // sees that, where it cannot see Qt's own join.
        WorkDone = WorkFinished.get_future();
        Thread.reset(QThread::create([this] {
            Loop();
            WorkFinished.set_value();
        }));
        Thread->start();
    }

    ~Worker()
    {
        {
            // Set under M so that the loop cannot test Stopping, find it false, and then miss the
            // notification before it starts to wait.
            std::lock_guard l(M);
            Stopping = true;
        }
        Wake.notify_all();
        WorkDone.wait();
        // The promise is fulfilled inside the thread's function, a little before the thread ends;
        // the QThread object may only be destroyed after this second wait.
        Thread->wait();
    }

    bool UsesServer() const { return Load.Settings.Driver == RecordsDriver::Postgresql; }
    const fs::path& Root() const { return Load.Settings.DataRoot; }

    // Adds a task at the end, from whichever thread. The order of posting is the order of running,
    // which Flush and the order of the records depend on.
    void Post(std::function<void()> task)
    {
        {
            std::lock_guard l(M);
            Tasks.push_back(std::move(task));
        }
        Wake.notify_all();
    }

    template <class Answer>
    void PostAsync(std::function<Answer()> work, QObject* context, Done<Answer> done)
    {
        // work() is evaluated as an argument of Send, so the task is carried out even when done is
        // empty; only the telling is left out.
        Post([work = std::move(work), reply = Reply(context), done = std::move(done)] { reply.Send(done, work()); });
    }

    // Must not be called from the worker's own thread, for example from a completion that was
    // given no context: the task would stand behind the one that is waiting for it, and neither
    // would end.
    template <class Answer>
    Answer PostAndWait(std::function<Answer()> work)
    {
        // Shared because std::function needs a closure that can be copied, and a promise can only
        // be moved.
        auto promise = std::make_shared<std::promise<Answer>>();
        std::future<Answer> answer = promise->get_future();
        Post([work = std::move(work), promise] { promise->set_value(work()); });
        return answer.get();
    }

    void Loop()
    {
        // Made here rather than in the constructor because a Qt SQL connection may only be used
        // from the thread that created it.
        if (UsesServer()) Server.emplace(Load.Settings, Load.Password);
        for (;;) {
            std::function<void()> task;
            {
                std::unique_lock l(M);
                for (;;) {
                    // Tasks are looked at before Stopping and before a retry. So a stop first
                    // empties the list, and a waiting write is not held up by background sending
                    // that is due at the same moment.
                    if (!Tasks.empty()) {
                        task = std::move(Tasks.front());
                        Tasks.pop_front();
                        break;
                    }
                    if (Stopping) {
                        l.unlock();
                        Server.reset();   // its connection closes on the thread that opened it
                        // The TLS library's state of this thread (libpq's random
                        // generators) goes now, not in the thread's exit handlers,
                        // which may run after the owner has stopped waiting for it
                        // and the process has ended.
                        OPENSSL_thread_stop();
                        return;
                    }
                    // Reached only with no task and no stop. Without the options or the need for a
                    // retry, the worker sleeps until the next Post.
                    if (UsesServer() && Options.SendInBackground && (Pending > 0 || ServerDown)) {
                        if (Clock::now() >= NextTry) {
                            task = [this] { Retry(); };
                            break;
                        }
                        // Ends at NextTry or earlier with a notification; either way the inner
                        // loop looks at everything afresh, so a spurious wake-up does no harm.
                        Wake.wait_until(l, NextTry);
                    } else {
                        Wake.wait(l);
                    }
                }
            }
            // Run without M: the tasks lock it themselves through MarkUp, Publish and others, and
            // callers can go on posting meanwhile.
            task();
        }
    }

    // --- status -------------------------------------------------------------

    RecordsStatus StatusLocked() const
    {
        RecordsStatus s;
        s.Pending = Pending;
        s.Detail = Detail;
        if (!UsesServer()) s.Text = Load.FellBack ? Load.StatusText : std::string();
        else if (Pending > 0 || ServerDown) s.Text = kStatusRecordsServerDown;
        else if (EverConnected) s.Text = kStatusRecordsServerUp;
        // After a fall back to the local files the settings' message serves as the detail, unless
        // a later problem has put its own there.
        if (!UsesServer() && Load.FellBack && s.Detail.empty()) s.Detail = Load.Message;
        return s;
    }

    void Publish()
    {
        std::function<void(const RecordsStatus&)> observer;
        std::optional<Reply> reply;
        RecordsStatus now;
        {
            std::lock_guard l(M);
            now = StatusLocked();
            // A second failure for the same reason moves NextTry but changes none of these three,
            // so the observer is not called again.
            if (now.Text == Published.Text && now.Detail == Published.Detail && now.Pending == Published.Pending) return;
            Published = now;
            observer = StatusObserver;
            reply = StatusReply;
        }
        // Sent after M is released: without a context the observer runs right here, and if it
        // called Status() with M held the thread would wait for itself.
        if (observer && reply) reply->Send(observer, now);
    }

    void MarkUp()
    {
        {
            std::lock_guard l(M);
            ServerDown = false;
            EverConnected = true;
            Detail.clear();
        }
        Publish();
    }

    // Starts the rest time as well as the status: with the default 15000 ms, a failure at second
    // 100 keeps DownRecently() true until second 115.
    void MarkDown(const std::string& why)
    {
        {
            std::lock_guard l(M);
            ServerDown = true;
            NextTry = Clock::now() + Options.RetryInterval;
            Detail = why;
        }
        Publish();
    }

    // False again once NextTry has passed, although ServerDown is still set; that lets the next
    // write try the server without waiting for the background retry.
    bool DownRecently() const
    {
        std::lock_guard l(M);
        return ServerDown && Clock::now() < NextTry;
    }

    void RefreshPending()
    {
        const QueueLength n = Queue->Length();
        // When the queue cannot be counted the former count stands, so the idle loop does not
        // forget records that may still wait.
        if (n.Ok) {
            std::lock_guard l(M);
            Pending = n.Count;
        }
        Publish();
    }

    void SetPending(int64_t n)
    {
        {
            std::lock_guard l(M);
            Pending = n;
        }
        Publish();
    }

    // --- the server ---------------------------------------------------------

    ServerOpen Connect()
    {
        ServerOpen o = Server->Open();
        if (o.Ok) MarkUp();
        else MarkDown(o.Message);
        return o;
    }

    // Sends what waits through Server->Send, which the queue calls back with the records it picks.
    // The status is set from the outcome first and Pending after it, so the down text goes away
    // only with the second step, when Left is 0.
    QueueDrain DrainNow()
    {
        QueueDrain d = Queue->Drain([this](std::span<const PendingRecord> records) { return Server->Send(records); });
        if (d.Ok) MarkUp();
        else MarkDown(d.Message);
        SetPending(d.Left);
        return d;
    }

    // The background step of the idle loop. With records waiting, the drain itself is the test of
    // the server; otherwise only the connection is tried. A failure in either sets NextTry, which
    // keeps the loop from trying again at once.
    void Retry()
    {
        bool pending = false;
        {
            std::lock_guard l(M);
            pending = Pending > 0;
        }
        if (pending) DrainNow();
        else Connect();
    }

    std::string QueuedText(const std::string& why) const
    {
        // The messages below spell the status text out; this stops the build if the constant is
        // changed and they are not.
        static_assert(std::string_view(kStatusRecordsServerDown) == "记录服务器未连接");
        if (why.empty())
            return FillText(GL_TEXT("记录服务器未连接：记录已暂存在本机（%1），记录服务器恢复后自动发送"),
                            {Queue->File().string()});
        return FillText(GL_TEXT("记录服务器未连接：记录已暂存在本机（%1），记录服务器恢复后自动发送（%2）"),
                        {Queue->File().string(), why});
    }

    // Brings one record to the server or into the queue and says which in Place. Ok means the
    // record is kept in one of the two, so a record that only waits is a success with a message.
    RecordWrite Deliver(const PendingRecord& r)
    {
        RecordWrite w;
        w.RecordKey = r.Meta.Key;
        w.Place = RecordPlace::Queue;
        // Nothing waiting: straight to the server, the queue only keeping
        // what does not get there (a record in doubt, its commit unanswered,
        // goes again harmlessly).
        std::optional<ServerSend> direct;
        if (!DownRecently()) {
            const QueueLength waiting = Queue->Length();
            // Sent directly only when the queue is known to be empty. With two records waiting, a
            // new one is added as the third and the drain sends all of them, so it cannot overtake
            // the older ones.
            if (waiting.Ok && waiting.Count == 0) {
                const ServerSend& s = direct.emplace(Server->Send(std::span<const PendingRecord>(&r, 1)));
                if (s.Ok) {
                    MarkUp();
                    SetPending(0);
                    w.Ok = true;
                    w.Place = RecordPlace::Server;
                    return w;
                }
                // Refused values go through the queue, which moves them aside.
                if (!s.RecordRefused) MarkDown(s.Message);
            }
        }
        const StoreResult added = Queue->Add(r);
        if (!added.Ok) {
            // The queue cannot keep it: straight to the server, if it is there.
            const ServerSend s = direct ? *direct : Server->Send(std::span<const PendingRecord>(&r, 1));
            if (s.Ok) {
                MarkUp();
                w.Ok = true;
                w.Place = RecordPlace::Server;
                w.Message = FillText(GL_TEXT("本机暂存文件无法写入（%1），记录已直接写入记录服务器"), {added.Message});
            } else {
                if (!s.RecordRefused) MarkDown(s.Message);
                w.Message = FillText(GL_TEXT("记录未能保存：%1；%2"), {added.Message, s.Message});
            }
            return w;
        }
        if (DownRecently()) {
            // Has to come before the lock: RefreshPending takes M itself, and M cannot be locked
            // twice by one thread. The lock is then needed for reading Detail.
            RefreshPending();
            std::lock_guard l(M);
            w.Ok = true;
            w.Message = QueuedText(Detail);
            return w;
        }
        const QueueDrain d = DrainNow();
        // The drain may refuse older records as well; only this record's own key among the refused
        // ones makes this write a failure.
        if (std::find(d.RefusedKeys.begin(), d.RefusedKeys.end(), r.Meta.Key) != d.RefusedKeys.end()) {
            static_assert(std::string_view(kRecordsRefusedTable) == "未能发送");
            w.Message = FillText(GL_TEXT("记录服务器拒收了这条记录（%1）；它保存在 %2 的表“未能发送”中"),
                                 {d.RefusedWhy, Queue->File().string()});
            return w;
        }
        w.Ok = true;
        if (d.Ok) w.Place = RecordPlace::Server;
        else w.Message = QueuedText(d.Message);
        return w;
    }

    // --- tasks --------------------------------------------------------------

    RecordWrite WriteData(const PendingRecord& r)
    {
        if (!UsesServer()) {
            RecordWrite w;
            // The local files take the record alone; account and workstation in r.Meta are not
            // written there.
            const DataRecordAppend a = AppendDataRecord(Root(), std::get<DataRecord>(r.Content));
            w.Ok = a.Ok;
            w.Message = a.Message;
            w.LocalKey = a.Key;
            return w;
        }
        // As the local file does: a value that is not a finite number would
        // damage the records it went into.
        store::Row row;
        store::AppendFields(row, DataRecordValueColumns(), std::get<DataRecord>(r.Content));
        // Checked before Deliver, so a NaN or an infinity reaches neither the server nor the
        // queue, and the message names the column and its value.
        if (const store::ColumnValue* bad = store::FirstNonFinite(row)) {
            RecordWrite w;
            w.RecordKey = r.Meta.Key;
            w.Message = FillText(GL_TEXT("%1；未写入记录"), {store::NotOfKind(bad->Name, bad->Value, store::ColumnKind::Float)});
            return w;
        }
        return Deliver(r);
    }

    RecordWrite WriteWave(const Plant& p, RecordMeta meta)
    {
        RecordWrite w;
        if (!UsesServer()) {
            // The gl:: is needed: inside this nested struct the plain name would find the member
            // RecordsDestination::WriteWaveRecord, not the function that writes the files.
            const WaveFileWrite f = gl::WriteWaveRecord(p, Root());
            w.Ok = f.Ok;
            w.Message = f.Message;
            w.WaveFile = f.Path;
            return w;
        }
        // The files the local writer makes, made in a folder of their own and
        // taken whole.
        QTemporaryDir staging;
        std::string why;
        if (staging.isValid()) {
            const WaveFileWrite f = gl::WriteWaveRecord(p, fs::path(staging.path().toStdString()));
            if (f.Ok) {
                PendingRecord r;
                r.Meta = std::move(meta);
                WaveRecordContent c;
                c.FileName = f.Path.filename().string();
                if (std::optional<std::string> text = ReadBytes(f.Path)) {
                    c.Text = std::move(*text);
                    ReadCompanions(f.Path, c);
                    r.Content = std::move(c);
                    return Deliver(r);
                }
                why = FillText(GL_TEXT("无法读回 %1"), {f.Path.string()});
            } else {
                why = f.Message;
            }
        } else {
            why = FillText(GL_TEXT("无法创建临时文件夹：%1"), {staging.errorString().toStdString()});
        }
        // Kept in the data root rather than lost.
        const WaveFileWrite f = gl::WriteWaveRecord(p, Root());
        w.Ok = f.Ok;
        w.WaveFile = f.Path;
        w.Place = RecordPlace::LocalFile;
        w.Message = f.Ok ? FillText(GL_TEXT("录波记录未能交给记录服务器（%1），已保存在本机 %2"), {why, f.Path.string()})
                         : FillText(GL_TEXT("%1；%2"), {why, f.Message});
        return w;
    }

    DataRecordList QueryData(const RecordsViewer& viewer, const RecordsFilter& filter)
    {
        if (UsesServer()) {
            DataRecordList l = Server->QueryDataRecords(EffectiveFilter(viewer, filter, Load.Settings.TeacherRights));
            if (l.Ok) MarkUp();
            else if (!Server->IsOpen()) MarkDown(l.Message);
            return l;
        }
        DataRecordList result;
        const DataRecordRead read = ReadDataRecords(Root());
        result.Ok = read.Ok;
        result.Message = read.Message;
        // The local file knows no account or workstation per record: the workstation comes from
        // the settings and the time from the stamp, so that the same filter can be applied.
        for (const DataRecord& r : read.Rows) {
            DataRecordEntry e;
            e.Number = r.Key;
            e.Record = r;
            e.Meta.Workstation = Load.Settings.Workstation;
            e.Meta.RecordedAtMs = StampTimeMs(r.TimeStamp);
            if (Matches(filter, e.Meta)) result.Rows.push_back(std::move(e));
        }
        return result;
    }

    WaveRecordList QueryWaves(const RecordsViewer& viewer, const RecordsFilter& filter)
    {
        if (UsesServer()) {
            WaveRecordList l = Server->QueryWaveRecords(EffectiveFilter(viewer, filter, Load.Settings.TeacherRights));
            if (l.Ok) MarkUp();
            else if (!Server->IsOpen()) MarkDown(l.Message);
            return l;
        }
        WaveRecordList result;
        std::error_code ec;
        const fs::path folder = WaveFolder(Root());
        std::vector<WaveRecordInfo> found;
        // A folder that does not exist is no error: exists() clears ec, and the result is an empty
        // list with Ok set.
        if (fs::exists(folder, ec)) {
            for (const auto& entry : fs::directory_iterator(folder, ec)) {
                const std::string name = entry.path().filename().string();
                if (!entry.is_regular_file(ec) || entry.path().extension() != ".txt") continue;
                WaveRecordInfo w;
                w.FileName = name;
                w.Meta.Key = name;
                w.Meta.Workstation = Load.Settings.Workstation;
                w.Meta.RecordedAtMs = WaveFileTimeMs(name);
                WaveRecordContent c;
                ReadCompanions(entry.path(), c);
                // Both files are needed; with only one of the pair the record counts as having
                // none.
                w.HasComtrade = c.Cfg && c.Dat;
                found.push_back(std::move(w));
            }
        }
        if (ec) {
            result.Message = FillText(GL_TEXT("无法列出 %1：%2"), {folder.string(), ec.message()});
            return result;
        }
        // Sorted by time because names do not sort that way: as text "2021-10-1-..." stands before
        // "2021-4-16-...". Equal times, as with a "_2" file, go by name, and names without a time
        // have 0 and come first.
        std::sort(found.begin(), found.end(), [](const WaveRecordInfo& a, const WaveRecordInfo& b) {
            return std::tie(a.Meta.RecordedAtMs, a.FileName) < std::tie(b.Meta.RecordedAtMs, b.FileName);
        });
        int64_t n = 0;
        for (WaveRecordInfo& w : found) {
            // Counted before the filter, so a file keeps its number whatever is shown: if only the
            // third of three files matches, it is listed as 3.
            w.Number = ++n;
            if (Matches(filter, w.Meta)) result.Rows.push_back(std::move(w));
        }
        result.Ok = true;
        return result;
    }

    WaveRecordLoad LoadWave(const std::string& key)
    {
        if (UsesServer()) {
            WaveRecordLoad l = Server->LoadWaveRecord(key);
            if (!l.Ok && !Server->IsOpen()) MarkDown(l.Message);
            return l;
        }
        WaveRecordLoad result;
        const fs::path name(key);
        // The key must be a bare file name, so that the path below stays in the wave folder.
        // "../a.txt" has a parent path and is refused by that; "." and ".." have none and equal
        // their own filename, so they are named separately.
        if (key.empty() || name.has_parent_path() || name.filename() != name || key == "." || key == "..") {
            result.Message = FillText(GL_TEXT("“%1”不是录波数据文件夹中的文件名"), {key});
            return result;
        }
        const fs::path file = WaveFolder(Root()) / name;
        std::optional<std::string> text = ReadBytes(file);
        if (!text) {
            result.Message = FillText(GL_TEXT("无法读取 %1"), {file.string()});
            return result;
        }
        result.Content.FileName = key;
        result.Content.Text = std::move(*text);
        ReadCompanions(file, result.Content);
        result.Info.FileName = key;
        result.Info.Meta.Key = key;
        result.Info.Meta.Workstation = Load.Settings.Workstation;
        result.Info.Meta.RecordedAtMs = WaveFileTimeMs(key);
        result.Info.HasComtrade = result.Content.Cfg && result.Content.Dat;
        result.Ok = true;
        return result;
    }

    RecordsPush PushNow()
    {
        RecordsPush p;
        if (!UsesServer()) {
            // Without a server nothing can be sent, so an empty queue is the only success; records
            // left in it are reported together with the setting they need.
            const QueueLength n = Queue->Length();
            p.Left = n.Count;
            p.Ok = n.Ok && n.Count == 0;
            if (!n.Ok) p.Message = n.Message;
            else if (n.Count > 0)
                p.Message = FillText(GL_TEXT("%1 条记录在 %2 中等待发送，但本机没有设置记录服务器（[records] driver = postgresql）"),
                                     {std::to_string(n.Count), Queue->File().string()});
            return p;
        }
        const QueueDrain d = DrainNow();
        p.Ok = d.Ok;
        p.Message = d.Message;
        p.Sent = d.Sent;
        p.Refused = d.Refused;
        p.Left = d.Left;
        if (d.Refused > 0) {
            const std::string aside = FillText(GL_TEXT("%1 条记录被记录服务器拒收（%2），已移到 %3 的表“未能发送”"),
                                               {std::to_string(d.Refused), d.RefusedWhy, Queue->File().string()});
            // Both messages are kept, each on its own line: a drain can move some records aside
            // and then stop at a lost connection.
            p.Message = p.Message.empty() ? aside : p.Message + "\n" + aside;
        }
        return p;
    }

    RecordsCheck CheckNow()
    {
        RecordsCheck c;
        c.Driver = Load.Settings.Driver;
        const QueueLength q = Queue->Length();
        const QueueLength refused = Queue->RefusedLength();
        c.QueueLength = q.Count;
        c.RefusedLength = refused.Count;
        SetPending(q.Count);
        // The queue's own problem goes before that of the refused records; further down, a failure
        // of the local file or of the server goes before both.
        std::string problems = q.Ok ? refused.Message : q.Message;
        if (!UsesServer()) {
            c.Where = DataRecordPath(Root()).string();
            const DataRecordRead read = ReadDataRecords(Root());
            c.LocalRecords = static_cast<int64_t>(read.Rows.size());
            c.Ok = read.Ok && q.Ok && refused.Ok;
            c.Message = read.Ok ? problems : read.Message;
            return c;
        }
        c.Where = DescribeRecordsServer(Load.Settings);
        const ServerOpen o = Connect();
        c.SchemaVersion = o.SchemaVersion;
        c.FoundVersion = o.FoundVersion;
        c.Ok = o.Ok && q.Ok && refused.Ok;
        c.Message = o.Ok ? problems : o.Message;
        return c;
    }
};

// Starts the worker's thread, so tasks may already run when this returns.
RecordsDestination::RecordsDestination(RecordsSettingsLoad settings, RecordsOptions options)
    : worker_(std::make_unique<Worker>(std::move(settings), options))
{
}

std::unique_ptr<RecordsDestination> RecordsDestination::ForInstallation(const fs::path& dataRoot,
                                                                        RecordsOptions options)
{
    return std::make_unique<RecordsDestination>(LoadRecordsSettings(dataRoot), options);
}

// Defined here, where Worker is complete, as unique_ptr needs. It blocks until the worker has run
// its remaining tasks, which can include sending to the server.
RecordsDestination::~RecordsDestination() = default;

const RecordsSettings& RecordsDestination::Settings() const { return worker_->Load.Settings; }
const std::string& RecordsDestination::StartupMessage() const { return worker_->Load.Message; }
bool RecordsDestination::UsesServer() const { return worker_->UsesServer(); }

// Under M because the account may be set and read from different threads.
void RecordsDestination::SetAccount(std::string account)
{
    std::lock_guard l(worker_->M);
    worker_->CurrentAccount = std::move(account);
}

std::string RecordsDestination::Account() const
{
    std::lock_guard l(worker_->M);
    return worker_->CurrentAccount;
}

RecordsStatus RecordsDestination::Status() const
{
    std::lock_guard l(worker_->M);
    return worker_->StatusLocked();
}

void RecordsDestination::SetStatusObserver(QObject* context, std::function<void(const RecordsStatus&)> observer)
{
    RecordsStatus now;
    const Reply reply(context);
    {
        std::lock_guard l(worker_->M);
        // Observer, reply and Published change in one locked step, so a Publish on the worker's
        // thread sees either the old set or the new one, and tells only what changes after now.
        worker_->StatusObserver = observer;
        worker_->StatusReply.emplace(reply);
        now = worker_->Published = worker_->StatusLocked();
    }
    // The present status at once, so the status bar starts right.
    if (observer) reply.Send(observer, now);
}

void RecordsDestination::WriteDataRecordAsync(DataRecord record, QObject* context, Done<RecordWrite> done)
{
    // Account() is read here and not in the task, so a SetAccount made while the write still waits
    // does not change whose record it is.
    PendingRecord r{NewRecordMeta(Account(), Settings().Workstation), std::move(record)};
    worker_->PostAsync<RecordWrite>([w = worker_.get(), r = std::move(r)] { return w->WriteData(r); }, context,
                                    std::move(done));
}

void RecordsDestination::WriteWaveRecordAsync(const Plant& p, QObject* context, Done<RecordWrite> done)
{
    // The caller's plant may change once this returns, so the task gets a copy. It is shared so
    // that copying the closure does not copy the whole plant again.
    auto plant = std::make_shared<const Plant>(p);
    worker_->PostAsync<RecordWrite>(
        [w = worker_.get(), plant, meta = NewRecordMeta(Account(), Settings().Workstation)] {
            return w->WriteWave(*plant, meta);
        },
        context, std::move(done));
}

void RecordsDestination::QueryDataRecordsAsync(RecordsViewer viewer, RecordsFilter filter, QObject* context,
                                               Done<DataRecordList> done)
{
    worker_->PostAsync<DataRecordList>(
        [w = worker_.get(), viewer = std::move(viewer), filter = std::move(filter)] { return w->QueryData(viewer, filter); },
        context, std::move(done));
}

void RecordsDestination::QueryWaveRecordsAsync(RecordsViewer viewer, RecordsFilter filter, QObject* context,
                                               Done<WaveRecordList> done)
{
    worker_->PostAsync<WaveRecordList>(
        [w = worker_.get(), viewer = std::move(viewer), filter = std::move(filter)] { return w->QueryWaves(viewer, filter); },
        context, std::move(done));
}

void RecordsDestination::LoadWaveRecordAsync(std::string key, QObject* context, Done<WaveRecordLoad> done)
{
    worker_->PostAsync<WaveRecordLoad>([w = worker_.get(), key = std::move(key)] { return w->LoadWave(key); }, context,
                                       std::move(done));
}

void RecordsDestination::PushAsync(QObject* context, Done<RecordsPush> done)
{
    worker_->PostAsync<RecordsPush>([w = worker_.get()] { return w->PushNow(); }, context, std::move(done));
}

RecordWrite RecordsDestination::WriteDataRecord(DataRecord record)
{
    PendingRecord r{NewRecordMeta(Account(), Settings().Workstation), std::move(record)};
    // Capturing by reference is allowed here and in the blocking calls below only because
    // PostAndWait does not return before the task has finished with it.
    return worker_->PostAndWait<RecordWrite>([w = worker_.get(), &r] { return w->WriteData(r); });
}

RecordWrite RecordsDestination::WriteWaveRecord(const Plant& p)
{
    const RecordMeta meta = NewRecordMeta(Account(), Settings().Workstation);
    return worker_->PostAndWait<RecordWrite>([w = worker_.get(), &p, &meta] { return w->WriteWave(p, meta); });
}

DataRecordList RecordsDestination::QueryDataRecords(const RecordsViewer& viewer, const RecordsFilter& filter)
{
    return worker_->PostAndWait<DataRecordList>([w = worker_.get(), &viewer, &filter] { return w->QueryData(viewer, filter); });
}

WaveRecordList RecordsDestination::QueryWaveRecords(const RecordsViewer& viewer, const RecordsFilter& filter)
{
    return worker_->PostAndWait<WaveRecordList>([w = worker_.get(), &viewer, &filter] { return w->QueryWaves(viewer, filter); });
}

WaveRecordLoad RecordsDestination::LoadWaveRecord(const std::string& key)
{
    return worker_->PostAndWait<WaveRecordLoad>([w = worker_.get(), &key] { return w->LoadWave(key); });
}

RecordsPush RecordsDestination::Push()
{
    return worker_->PostAndWait<RecordsPush>([w = worker_.get()] { return w->PushNow(); });
}

RecordsCheck RecordsDestination::Check()
{
    return worker_->PostAndWait<RecordsCheck>([w = worker_.get()] { return w->CheckNow(); });
}

void RecordsDestination::Flush()
{
    // An empty task is enough, since tasks run in order. Completions already handed to the
    // application's thread may still wait in its event queue when this returns.
    worker_->PostAndWait<bool>([] { return true; });
}

RecordsStepServices::RecordsStepServices(RecordsDestination& destination, QObject* context,
                                         RecordsDestination::Done<RecordWrite> observer)
    : destination_(destination), context_(context), observer_(std::move(observer))
{
}

// Hands over a copy of the observer with each record. The destination is held by reference and
// must outlive this object's use.
void RecordsStepServices::SaveWaveRecord(const Plant& p) { destination_.WriteWaveRecordAsync(p, context_, observer_); }

}  // namespace gl
