/*
 * Builds, through the model's own editing calls, one document with an inline picture, a floating
 * picture whose placement, wrapping and shape are changed, and a text box whose story holds text
 * and a picture of its own. Two PNG images are made, and the second is used twice: by the floating
 * picture and inside the text box. A writer that shares media should therefore store two images.
 * Stacking numbers are normalized last, after every floating object exists.
 */
#pragma once

// A document with a picture of every kind, for the tests of the DOCX writer.

#include "model/document_model.h"
#include "model/pictures/floating_object_anchor_run.h"
#include "model/pictures/picture_editing.h"
#include "model/pictures/picture_test_support.h"
#include "model/pictures/text_box_content_type.h"
#include "model/pictures/text_box_floating_object_content.h"
#include "model/pictures/z_order_manager.h"
#include "model/story/piece_table.h"

namespace velmo::formats::testing {

/// A document with every kind of drawing, made through the model's editing API.
inline void buildDrawingDocument(model::DocumentModel& document)
{
    model::PieceTable& main = document.mainPieceTable();
    main.insertText(DocumentLogPosition(0), u"Pictures");
    // Two distinct images; the second one is reused further down.
    const auto blue = model::pngPicture(document, 40, 20);
    const auto red = model::pngPicture(document, 8, 8, 72, 0xFF0000FF);
    // Position 3 falls inside "Pictures", so the inline picture splits the word after its third
    // character.
    model::insertInlinePicture(main, DocumentLogPosition(3), *blue, 50, 75);
    // Inserted at position 0 after the text exists, so this anchor comes before all of the
    // paragraph's text.
    model::FloatingObjectAnchorRun& picture = model::insertFloatingPicture(main, DocumentLogPosition(0), *red, 150);
    // Each set call passes the field, its value and the option flag that marks the field as used.
    picture.floatingObject().changeProperties([](model::FloatingObjectFormatting& f) {
        f.set(&model::FloatingObjectInfo::textWrapType, model::FloatingObjectTextWrapType::Through, model::UseFloatingObjectOption::UseTextWrapType);
        f.set(&model::FloatingObjectInfo::horizontalPositionAlignment, model::ShapeHorizontalAlignment::None,
              model::UseFloatingObjectOption::UseHorizontalPositionAlignment);
        // The writer test looks for this 12000 as a percentage horizontal offset in the saved XML.
        f.set(&model::FloatingObjectInfo::percentOffset, model::Point{12000, 0}, model::UseFloatingObjectOption::UsePercentOffset);
        f.set(&model::FloatingObjectInfo::relativeHeight, model::FloatingObjectRelativeHeight{50000, model::FloatingObjectRelativeFromVertical::TopMargin},
              model::UseFloatingObjectOption::UseRelativeHeight);
    });
    picture.floatingObject().changeShape([](model::ShapeFormatting& f) {
        f.set(&model::ShapeInfo::rotation, 1800000, model::UsedShapeOption::UseRotation);
        f.set(&model::ShapeInfo::outlineWidth, 15, model::UsedShapeOption::UseOutlineWidth);
    });
    // A new paragraph at the end, so the text box is anchored after the pictures' paragraph.
    main.insertParagraph(main.documentEndLogPosition());
    model::FloatingObjectAnchorRun& box = model::insertTextBox(main, main.documentEndLogPosition());
    // The cast holds because insertTextBox made a text box anchor.
    auto& content = static_cast<model::TextBoxFloatingObjectContent&>(box.content());
    model::PieceTable& story = content.textBox().pieceTable();
    story.insertText(DocumentLogPosition(0), u"In the box");
    story.insertParagraph(story.documentEndLogPosition());
    model::insertInlinePicture(story, story.documentEndLogPosition(), *red);
    box.setName(u"Sidebar");
    content.changeProperties([](model::TextBoxFormatting& f) {
        f.set(&model::TextBoxInfo::verticalAlignment, model::VerticalAlignment::Bottom, model::UseTextBoxOption::UseVerticalAlignment);
        f.set(&model::TextBoxInfo::leftMargin, 288, model::UseTextBoxOption::UseLeftMargin);
    });
    // Called last so that every floating object inserted above gets its normalized stacking
    // number.
    model::normalizeZOrder(document);
}

} // namespace velmo::formats::testing
