/*
 * Manages one section's headers or footers (chosen by `kind_`) as one slot per HeaderFooterType,
 * and links those slots between neighbouring sections. Two sections are linked when their slots
 * hold the same object pointer. `setObject` records each slot change as an undoable functional
 * history item, and `add`, `remove` and the link operations are built on it. Linking and unlinking
 * also reach forward through the next section when it shared the old object, so a run of sharing
 * sections follows the change. `actualHeaderFooter` picks the slot that applies to a given page.
 */
#include "model/sections/section_headers_footers.h"

#include "model/copy/document_model_copy_manager.h"
#include "model/document_model.h"
#include "model/history/document_history.h"
#include "model/history/functional_history_item.h"
#include "model/sections/section.h"
#include "model/story/piece_table.h"

namespace velmo::model {

Section& SectionHeadersFooters::section() const
{
    return documentModel_.section(sectionIndex_);
}

SectionHeaderFooterBase* SectionHeadersFooters::objectOf(int32_t sectionIndex, HeaderFooterType type) const
{
    // Out-of-range indices give null, so neighbour lookups at either end of the document need no
    // extra checks.
    if (sectionIndex < 0 || sectionIndex >= documentModel_.sectionCount())
        return nullptr;
    return documentModel_.section(SectionIndex(sectionIndex)).headerFooter(kind_, type);
}

SectionHeaderFooterBase* SectionHeadersFooters::object(HeaderFooterType type) const
{
    return section().headerFooter(kind_, type);
}

void SectionHeadersFooters::setObject(HeaderFooterType type, SectionHeaderFooterBase* object)
{
    Section& target = section();
    SectionHeaderFooterBase* const old = target.headerFooter(kind_, type);
    // Setting the same object records no history item.
    if (old == object)
        return;
    // The lambdas capture `kind_` by value and the section by reference. The first lambda installs
    // `object` and the second restores `old`.
    const ContentTypeKind kind = kind_;
    BatchUpdateScope batch(documentModel_);
    documentModel_.history().execute(std::make_unique<FunctionalHistoryItem>(
        documentModel_.mainPieceTable(), [&target, kind, type, object] { target.setHeaderFooterCore(kind, type, object); },
        [&target, kind, type, old] { target.setHeaderFooterCore(kind, type, old); }));
    batch.commit();
}

SectionHeaderFooterBase& SectionHeadersFooters::add(HeaderFooterType type)
{
    SectionHeaderFooterBase& created = documentModel_.createHeaderFooter(kind_, type);
    setObject(type, &created);
    return created;
}

void SectionHeadersFooters::remove(HeaderFooterType type)
{
    setObject(type, nullptr);
}

SectionHeaderFooterBase* actualHeaderFooter(const Section& section, ContentTypeKind kind, bool firstPageOfSection, bool isEvenPage,
                                            bool differentOddAndEvenPages)
{
    // The section's first-page setting wins over odd/even. Odd is the fallback slot, so with
    // differentFirstPage off, an even page uses Even only when the document-wide flag is set.
    if (firstPageOfSection && section.generalSettings().differentFirstPage)
        return section.headerFooter(kind, HeaderFooterType::First);
    if (isEvenPage && differentOddAndEvenPages)
        return section.headerFooter(kind, HeaderFooterType::Even);
    return section.headerFooter(kind, HeaderFooterType::Odd);
}

SectionHeaderFooterBase* SectionHeadersFooters::calculateActualObject(bool firstPageOfSection, bool isEvenPage) const
{
    return actualHeaderFooter(section(), kind_, firstPageOfSection, isEvenPage, documentModel_.documentInfo().differentOddAndEvenPages);
}

bool SectionHeadersFooters::canLinkToPrevious(HeaderFooterType) const noexcept
{
    // Every section but the first can link; the type does not matter.
    return sectionIndex_.value() > 0;
}

bool SectionHeadersFooters::isLinkedToPrevious(HeaderFooterType type) const
{
    // Two null slots also count as linked.
    return canLinkToPrevious(type) && objectOf(sectionIndex_.value() - 1, type) == object(type);
}

bool SectionHeadersFooters::isLinkedToNext(HeaderFooterType type) const
{
    const int32_t next = sectionIndex_.value() + 1;
    return next < documentModel_.sectionCount() && objectOf(next, type) == object(type);
}

void SectionHeadersFooters::linkToPrevious(HeaderFooterType type)
{
    if (!canLinkToPrevious(type) || isLinkedToPrevious(type))
        return;
    // Read before `setObject`, because afterwards this slot no longer matches the next section's.
    const bool nextShared = isLinkedToNext(type);
    BatchUpdateScope batch(documentModel_);
    setObject(type, objectOf(sectionIndex_.value() - 1, type));
    // Moves the next section onto the new shared object, and so on down the chain.
    if (nextShared)
        SectionHeadersFooters(documentModel_, sectionIndex_ + 1, kind_).linkToPrevious(type);
    batch.commit();
}

void SectionHeadersFooters::unlinkFromPrevious(HeaderFooterType type)
{
    if (!isLinkedToPrevious(type))
        return;
    const bool nextShared = isLinkedToNext(type);
    SectionHeaderFooterBase* const shared = object(type);
    BatchUpdateScope batch(documentModel_);
    // A fresh object takes the shared content, so the visible text stays the same. A null shared
    // slot leaves the copy empty.
    SectionHeaderFooterBase& copy = add(type);
    if (shared)
        copyStoryContent(shared->pieceTable(), copy.pieceTable());
    // The next section still holds the old object, so relinking gives it the new copy. The
    // previous section keeps the original.
    if (nextShared)
        SectionHeadersFooters(documentModel_, sectionIndex_ + 1, kind_).linkToPrevious(type);
    batch.commit();
}

void SectionHeadersFooters::linkToNext(HeaderFooterType type)
{
    // On the last section, this does nothing.
    if (sectionIndex_.value() + 1 < documentModel_.sectionCount())
        SectionHeadersFooters(documentModel_, sectionIndex_ + 1, kind_).linkToPrevious(type);
}

void SectionHeadersFooters::unlinkFromNext(HeaderFooterType type)
{
    if (sectionIndex_.value() + 1 < documentModel_.sectionCount())
        SectionHeadersFooters(documentModel_, sectionIndex_ + 1, kind_).unlinkFromPrevious(type);
}

std::u16string SectionHeadersFooters::caption(ContentTypeKind kind, HeaderFooterType type, bool differentOddAndEvenPages)
{
    const std::u16string noun = kind == ContentTypeKind::Header ? u"Header" : u"Footer";
    switch (type) {
    case HeaderFooterType::First: return u"First Page " + noun;
    // "Odd Page" is added only when odd and even pages differ.
    case HeaderFooterType::Odd: return differentOddAndEvenPages ? u"Odd Page " + noun : noun;
    case HeaderFooterType::Even: return u"Even Page " + noun;
    }
    // Reached only for a value outside the three enumerators.
    return noun;
}

} // namespace velmo::model
