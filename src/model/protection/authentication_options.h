#pragma once

#include <string>

namespace velmo::model {

/// Who is editing, as protection sees it: range permissions granted to this user, e-mail address
/// or group may be edited while the document is protected. Empty by default.
struct AuthenticationOptions {
    std::u16string userName;
    std::u16string group;
    std::u16string eMail;
    std::u16string password;
};

} // namespace velmo::model
