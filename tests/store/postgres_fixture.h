#pragma once
// A real PostgreSQL 15 server for the records tests and benchmarks: a fresh
// cluster (initdb) in a temporary folder, started with pg_ctl on a free
// loopback port and removed again at the end. The server refuses to run as
// root, so under root the cluster belongs to the "postgres" system user and
// its programs run through runuser. Where none of this is possible (no
// binaries, no such user) Ready() is false and Reason() says why, for the
// tests to skip with.
//
// Host connections need a password (scram-sha-256), so a wrong password is
// refused as on a lab's server. The superuser "postgres" has a random
// password kept in the folder.

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/plant_state.h"
#include "store/records_settings.h"

namespace gl::test {

inline constexpr const char* kPostgresBin = "/usr/lib/postgresql/15/bin";

struct PostgresOptions {
    // Durable commits as on a real server; the tests turn it off for speed,
    // the benchmarks keep it.
    bool Fsync = true;
    // TLS with a certificate for 127.0.0.1 and localhost, signed by a
    // certificate authority made for the server (CaCertificate()).
    bool Ssl = false;
};

class PostgresServer {
public:
    explicit PostgresServer(PostgresOptions options = {});
    ~PostgresServer();
    PostgresServer(const PostgresServer&) = delete;
    PostgresServer& operator=(const PostgresServer&) = delete;

    bool Ready() const { return ready_; }
    const std::string& Reason() const { return reason_; }
    int Port() const { return port_; }
    const std::filesystem::path& Folder() const { return folder_; }
    // The authority that signed the server's certificate (with Ssl).
    std::filesystem::path CaCertificate() const { return folder_ / "ssl" / "ca.crt"; }

    // Stops the server (fast shutdown: open sessions are cut) and starts it
    // again on the same port with the same data. Empty, or what failed.
    std::string Stop();
    std::string Start();
    bool Running() const { return running_; }

    // Runs statements one by one as the superuser on a database; empty, or
    // the first failure with its statement.
    std::string Exec(const std::string& database, const std::vector<std::string>& statements);
    // The first column of every row of a query as the superuser, as text
    // (NULL as "<null>"); the error text goes to *error when given.
    std::vector<std::string> Column(const std::string& database, const std::string& sql, std::string* error = nullptr);

    // A role with a password and a new database it owns, as a lab sets up
    // its records server; names unique in this cluster.
    struct Lab {
        std::string Database;
        std::string User;
        std::string Password;
    };
    Lab CreateLab(const std::string& prefix = "lab");

private:
    std::string RunPg(const std::vector<std::string>& argv);
    std::string MakeCertificates(uid_t uid, gid_t gid);

    PostgresOptions options_;
    std::filesystem::path folder_;
    std::string superPassword_;
    bool asPostgresUser_ = false;
    bool ready_ = false;
    bool running_ = false;
    std::string reason_;
    int port_ = 0;
    int labs_ = 0;
};

// The [records] settings of a workstation writing to a lab's database,
// with its password in an owner-only credentials file in the data root.
RecordsSettings LabSettings(const PostgresServer& server, const PostgresServer::Lab& lab,
                            const std::filesystem::path& dataRoot, const std::string& workstation,
                            const std::string& password);
inline RecordsSettings LabSettings(const PostgresServer& server, const PostgresServer::Lab& lab,
                                   const std::filesystem::path& dataRoot, const std::string& workstation)
{
    return LabSettings(server, lab, dataRoot, workstation, lab.Password);
}

// The same as the [records] section of dataRoot/gensetlab.ini (which it
// replaces), for the programs.
void WriteRecordsIni(const RecordsSettings& settings);

struct CliRun {
    int ExitCode = -1;
    std::string Out;
    std::string Err;
};
// Runs a program (no shell) and collects what it writes.
CliRun RunProgram(const std::vector<std::string>& argv);

// One server for the whole test program, started on first use and stopped
// when the program ends.
PostgresServer& SharedPostgres();

// A local port nobody listens on right now.
int FreeLoopbackPort();

// A plant whose frozen wave record and clock name its wave file (2024-03-05
// 09:05:03), for the records tests that write wave records.
Plant WavePlant();

}  // namespace gl::test
