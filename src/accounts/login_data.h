#pragma once
// The accounts in memory and the login state.

#include <string>
#include <vector>

namespace gl {

// One row of the account table "账号密码".
struct T_LOGINUSER {
    std::string Account;   // "账号", exact and case-sensitive
    std::string Password;  // "密码": an argon2id hash, or plain text in rows kept by hand
    std::string School;    // "学校", kept but not consulted
    int Rights = 0;        // "权限", kept but not consulted
};

// The login state, one instance for the process.
struct T_LOGINDATA {
    std::vector<T_LOGINUSER> Users;   // every row, in table order
    int UserCount = 0;                // rows read
    bool LoggedIn = false;
    int UserRights = 0;               // Rights of the logged-in account
    std::string LoginAccount;         // empty when nobody is logged in
    bool UserListLoaded = false;      // the table has been read (once per process)
    bool ChangePasswordMode = false;  // the dialog is changing the password
};

}  // namespace gl
