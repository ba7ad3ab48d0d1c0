#include "layout/floating/floating_object_size_and_position_controller.h"

#include "layout/floating/floating_internal.h"
#include "model/pictures/floating_object.h"
#include "model/pictures/text_box_floating_object_content.h"
#include "model/sections/document_model_unit_converter.h"

#include <algorithm>

namespace velmo::layout {

FloatingObjectBox FloatingObjectSizeAndPositionController::createBox(const model::FloatingObject& object, RunIndex anchorRun,
                                                                   ParagraphIndex anchorParagraph,
                                                                   const FloatingObjectPlacementInfo& placement) const
{
    const model::FloatingObjectFormatting& properties = object.properties();
    const model::FloatingObjectInfo& info = properties.info();
    FloatingObjectBox box;
    model::Rectangle shape;
    shape.width = horizontal_.calculateWidth(properties, placement);
    shape.height = vertical_.calculateHeight(properties, placement);
    shape.x = horizontal_.calculateAbsolutePosition(properties, placement, shape.width);
    shape.y = vertical_.calculateAbsolutePosition(properties, placement, shape.height);

    box.contentBounds = shape;
    if (object.content().kind() == model::ObjectContentKind::TextBox) {
        const auto& textBox = static_cast<const model::TextBoxFloatingObjectContent&>(object.content());
        const model::TextBoxInfo& margins = textBox.properties().info();
        const auto inset = [this](int32_t margin) { return -std::max(0, converter_.toLayoutUnits(margin)); };
        box.contentBounds = floating_internal::grown(shape, inset(margins.leftMargin), inset(margins.topMargin), inset(margins.rightMargin),
                                                     inset(margins.bottomMargin));
        box.isTextBox = true;
    }
    const model::ShapeInfo& outline = object.shape().info();
    const int32_t outlineWidth = outline.outlineColor != model::kEmptyColor ? std::max(0, converter_.toLayoutUnits(outline.outlineWidth)) : 0;
    box.bounds = floating_internal::grown(shape, outlineWidth, outlineWidth, outlineWidth, outlineWidth);

    const auto distance = [this](int32_t value) { return std::max(0, converter_.toLayoutUnits(value)); };
    box.extendedBounds = floating_internal::grown(box.bounds, distance(info.leftDistance), distance(info.topDistance), distance(info.rightDistance),
                                                  distance(info.bottomDistance));
    box.wrapType = info.textWrapType;
    box.canPutTextAtLeft = properties.canPutTextAtLeft();
    box.canPutTextAtRight = properties.canPutTextAtRight();
    box.putTextAtLargestSide = properties.putTextAtLargestSide();
    box.zOrder = info.zOrder;
    box.isBehindDoc = info.isBehindDoc;
    box.anchorRunIndex = anchorRun;
    box.anchorParagraphIndex = anchorParagraph;
    return box;
}

} // namespace velmo::layout
