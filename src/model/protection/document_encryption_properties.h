#pragma once

#include <string>

namespace velmo::model {

/// How the document is to be encrypted when saved. Loading a document clears it, so a password
/// never carries over from one file to the next.
struct DocumentEncryptionProperties {
    std::u16string password;
};

} // namespace velmo::model
