#pragma once
// The account table "账号密码" in an SQLite file, through Qt SQL. Each call
// opens its own connection and closes it again, so any thread may call these.

#include <filesystem>
#include <string>
#include <vector>

#include "accounts/login_data.h"
#include "store/store_result.h"

namespace gl {

// Ok, or why it failed, for the user.
using AccountDbResult = StoreResult;

// Creates a new file holding the empty table. Refuses to touch an existing file.
AccountDbResult CreateAccountDatabase(const std::filesystem::path& file);

// Reads every row in table order; names, passwords and schools as text, the
// rights as an integer. The table must have all four columns. A row without
// a name (empty or NULL) or with rights that do not fit 32 bits is no
// account: it is left out, and `skipped` (when given) receives one line per
// such row saying which and why.
AccountDbResult ReadAccountRows(const std::filesystem::path& file, std::vector<T_LOGINUSER>& rows,
                                std::vector<std::string>* skipped = nullptr);

// Appends one row. `user.Password` is stored as given (callers hash it
// first); an empty name is refused.
AccountDbResult AddAccountRow(const std::filesystem::path& file, const T_LOGINUSER& user);

// Sets the stored password of every row whose name equals `account` exactly;
// `changed` receives the number of rows. An empty name is refused.
AccountDbResult SetAccountPassword(const std::filesystem::path& file, const std::string& account,
                                   const std::string& storedPassword, int& changed);

}  // namespace gl
