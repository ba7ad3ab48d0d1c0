#pragma once

#include "model/protection/document_protection_info.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace velmo::model {

class DocumentModel;

/// The document's protection record. Every setter is one undoable step (several inside one
/// batch update undo together); a value equal to the current one records nothing.
class DocumentProtectionProperties {
public:
    explicit DocumentProtectionProperties(DocumentModel& documentModel) noexcept : documentModel_(documentModel) {}
    DocumentProtectionProperties(const DocumentProtectionProperties&) = delete;
    DocumentProtectionProperties& operator=(const DocumentProtectionProperties&) = delete;

    [[nodiscard]] const DocumentProtectionInfo& info() const noexcept { return info_; }
    [[nodiscard]] bool enforceProtection() const noexcept { return info_.enforceProtection; }
    [[nodiscard]] DocumentProtectionType protectionType() const noexcept { return info_.protectionType; }
    [[nodiscard]] HashAlgorithmType hashAlgorithmType() const noexcept { return info_.hashAlgorithmType; }
    [[nodiscard]] int32_t hashIterationCount() const noexcept { return info_.hashIterationCount; }
    [[nodiscard]] const std::vector<uint8_t>& passwordHash() const noexcept { return info_.passwordHash; }
    [[nodiscard]] const std::vector<uint8_t>& passwordPrefix() const noexcept { return info_.passwordPrefix; }
    [[nodiscard]] const std::vector<uint8_t>& word2003PasswordHash() const noexcept { return info_.word2003PasswordHash; }
    [[nodiscard]] const std::vector<uint8_t>& openOfficePasswordHash() const noexcept { return info_.openOfficePasswordHash; }

    void setEnforceProtection(bool value);
    void setProtectionType(DocumentProtectionType value);
    void setHashAlgorithmType(HashAlgorithmType value);
    void setHashIterationCount(int32_t value);
    void setPasswordHash(std::vector<uint8_t> value);
    void setPasswordPrefix(std::vector<uint8_t> value);
    void setWord2003PasswordHash(std::vector<uint8_t> value);
    void setOpenOfficePasswordHash(std::vector<uint8_t> value);
    /// Replaces the whole record as one undoable step.
    void setInfo(const DocumentProtectionInfo& info);

    /// Back to the default record without history: the document is being emptied.
    void resetWithoutHistory() noexcept { info_ = DocumentProtectionInfo{}; }

private:
    void change(const std::function<void(DocumentProtectionInfo&)>& modifier);
    void apply(const DocumentProtectionInfo& info);

    DocumentModel& documentModel_; // owns this holder
    DocumentProtectionInfo info_;
};

} // namespace velmo::model
