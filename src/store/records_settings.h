#pragma once
// Where data records and wave records go: the [records] section of
// gensetlab.ini. Without it (or with driver = sqlite) every workstation keeps
// its records in its own data root as it always has; with driver =
// postgresql they go to one records server for the whole class.
//
// gensetlab.ini:
//   [records]  driver            sqlite (the default) or postgresql
//              host              the server's name or address
//              port              1 .. 65535, default 5432
//              database          the database on the server
//              user              the role the workstations log in as
//              credentials_file  file holding that role's password, readable by its owner only
//              sslmode           disable, allow, prefer, require, verify-ca or verify-full (passed to libpq)
//              ca_file           certificate of the authority that signed the server's (for verify-ca / verify-full)
//              workstation       this workstation's name in the records, default the host name
//              teacher_rights    accounts whose rights reach this see every record, default 9
//              connect_timeout   seconds a connection attempt may take, default 5
//
// A setting that is missing or wrong is a message at start, and the records
// then stay in the local files: nothing is lost, and the status bar says so.

#include <filesystem>
#include <string>

#include "core/text.h"
#include "store/store_result.h"

namespace gl {

inline constexpr int kDefaultRecordsPort = 5432;
inline constexpr int kDefaultTeacherRights = 9;
inline constexpr int kDefaultRecordsConnectTimeout = 5;

// Status-bar texts.
inline constexpr const char* kStatusRecordsServerDown = GL_TEXT("记录服务器未连接");
inline constexpr const char* kStatusRecordsServerUp = GL_TEXT("记录服务器已连接");
inline constexpr const char* kStatusRecordsLocalFallback = GL_TEXT("记录服务器设置有误，记录保存在本机");

enum class RecordsDriver { Sqlite, Postgresql };

struct RecordsSettings {
    std::filesystem::path DataRoot;          // the installation's data root (local files, the queue)
    RecordsDriver Driver = RecordsDriver::Sqlite;
    std::string Host;
    int Port = kDefaultRecordsPort;
    std::string Database;
    std::string User;
    std::filesystem::path CredentialsFile;   // as configured (absolute, or relative to DataRoot); empty: none
    std::string SslMode;                     // empty: libpq's default
    std::filesystem::path CaFile;            // absolute (resolved against DataRoot); empty: none
    std::string Workstation;                 // never empty
    int TeacherRights = kDefaultTeacherRights;
    int ConnectTimeoutSeconds = kDefaultRecordsConnectTimeout;
};

// Ok, or every problem found, one a line.
struct RecordsSettingsLoad : StoreResult {
    RecordsSettings Settings;   // what is used: driver sqlite after a fallback
    std::string Password;       // from the credentials file; empty without one
    bool FellBack = false;      // a records server was asked for but cannot be used
    std::string StatusText;     // for the status bar; empty when there is nothing to say
};

// Reads [records] of root/gensetlab.ini (a missing file or section: the local
// files). With driver = postgresql, the server's settings are checked and
// the password read; any problem there falls back to the local files.
RecordsSettingsLoad LoadRecordsSettings(const std::filesystem::path& dataRoot);

// The same from settings already in hand (for tests and the command line):
// checks and reads the password as the load does.
RecordsSettingsLoad CheckRecordsSettings(RecordsSettings settings);

// "host:port/database" for messages.
std::string DescribeRecordsServer(const RecordsSettings& settings);

// This machine's name, the default workstation.
std::string DefaultWorkstationName();

}  // namespace gl
