/*
 * A character style reports its formatting as belonging to the main story and sends index changes
 * to the style base's record. Any change notifies the style, whatever its actions.
 */
#include "model/styles/character_style.h"

#include "model/document_model.h"
#include "model/styles/character_properties.h"

namespace velmo::model {

PieceTable& CharacterStyle::pieceTable() const
{
    return documentModel_.mainPieceTable();
}

void CharacterStyle::recordCharacterPropertiesIndexChange(int32_t oldIndex, int32_t newIndex, DocumentModelChangeActions)
{
    recordIndexChange(characterPropertiesIndex_, oldIndex, newIndex);
}

void CharacterStyle::notifyCharacterPropertiesChanged(DocumentModelChangeActions)
{
    onStyleChanged();
}

} // namespace velmo::model
