#include "model/protection/document_protection_properties.h"

#include "model/document_model.h"
#include "model/history/document_history.h"
#include "model/history/functional_history_item.h"
#include "model/story/piece_table.h"

#include <memory>
#include <utility>

namespace velmo::model {

void DocumentProtectionProperties::setEnforceProtection(bool value)
{
    change([value](DocumentProtectionInfo& info) { info.enforceProtection = value; });
}

void DocumentProtectionProperties::setProtectionType(DocumentProtectionType value)
{
    change([value](DocumentProtectionInfo& info) { info.protectionType = value; });
}

void DocumentProtectionProperties::setHashAlgorithmType(HashAlgorithmType value)
{
    change([value](DocumentProtectionInfo& info) { info.hashAlgorithmType = value; });
}

void DocumentProtectionProperties::setHashIterationCount(int32_t value)
{
    change([value](DocumentProtectionInfo& info) { info.hashIterationCount = value; });
}

void DocumentProtectionProperties::setPasswordHash(std::vector<uint8_t> value)
{
    change([&value](DocumentProtectionInfo& info) { info.passwordHash = std::move(value); });
}

void DocumentProtectionProperties::setPasswordPrefix(std::vector<uint8_t> value)
{
    change([&value](DocumentProtectionInfo& info) { info.passwordPrefix = std::move(value); });
}

void DocumentProtectionProperties::setWord2003PasswordHash(std::vector<uint8_t> value)
{
    change([&value](DocumentProtectionInfo& info) { info.word2003PasswordHash = std::move(value); });
}

void DocumentProtectionProperties::setOpenOfficePasswordHash(std::vector<uint8_t> value)
{
    change([&value](DocumentProtectionInfo& info) { info.openOfficePasswordHash = std::move(value); });
}

void DocumentProtectionProperties::setInfo(const DocumentProtectionInfo& info)
{
    change([&info](DocumentProtectionInfo& target) { target = info; });
}

void DocumentProtectionProperties::change(const std::function<void(DocumentProtectionInfo&)>& modifier)
{
    DocumentProtectionInfo changed = info_;
    modifier(changed);
    if (changed == info_)
        return;
    DocumentProtectionInfo old = info_;
    BatchUpdateScope batch(documentModel_);
    documentModel_.history().execute(std::make_unique<FunctionalHistoryItem>(
        documentModel_.mainPieceTable(), [this, changed = std::move(changed)] { apply(changed); },
        [this, old = std::move(old)] { apply(old); }));
    batch.commit();
}

void DocumentProtectionProperties::apply(const DocumentProtectionInfo& info)
{
    info_ = info;
    PieceTable& main = documentModel_.mainPieceTable();
    documentModel_.applyChangesCore(main, DocumentModelChangeActions::RaiseDocumentProtectionChanged, RunIndex(0),
                                    RunIndex(main.runCount() - 1));
}

} // namespace velmo::model
