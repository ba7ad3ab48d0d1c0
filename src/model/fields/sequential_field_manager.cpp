/*
 * Keeps, for each sequence identifier, a list of counted fields in ascending field index with
 * their counter values. counterValue answers from that list by binary search when the field is
 * already there. Otherwise it extends the list by parsing the story's fields from the last counted
 * one up to the asked field.
 */
#include "model/fields/sequential_field_manager.h"

#include "model/document_model.h"
#include "model/fields/calculated_field_base.h"
#include "model/fields/field.h"
#include "model/fields/field_calculator_service.h"
#include "model/fields/field_collection.h"
#include "model/fields/sequence_field.h"
#include "model/story/piece_table.h"

#include <algorithm>

namespace velmo::model {

int32_t SequentialFieldManager::counterValue(const Field& field, const std::u16string& identifier)
{
    if (identifier.empty())
        return kUnsetValue;
    std::vector<CountedField>& counted = counters_[identifier];
    const auto found = std::lower_bound(counted.begin(), counted.end(), field.index(),
                                        [](const CountedField& entry, int32_t index) { return entry.fieldIndex < index; });
    if (found != counted.end() && found->fieldIndex == field.index())
        return found->value;
    // A field that lies before the last counted one but is not in the list was skipped, so
    // counting restarts from field 0.
    if (!counted.empty() && counted.back().fieldIndex > field.index())
        counted.clear(); // not counted where it should have been: count again
    int32_t running = counted.empty() ? 0 : counted.back().value;
    const int32_t from = counted.empty() ? 0 : counted.back().fieldIndex + 1;
    const FieldCollection& fields = pieceTable_.fields();
    const FieldCalculatorService& calculator = pieceTable_.documentModel().fieldCalculatorService();
    for (int32_t index = from; index <= field.index() && index < fields.count(); ++index) {
        const std::unique_ptr<CalculatedFieldBase> parsed = calculator.parseField(pieceTable_, fields[index]);
        const auto* sequence = dynamic_cast<const SequenceField*>(parsed.get());
        if (!sequence || sequence->identifier() != identifier)
            continue;
        // A reset value sets the counter outright. Otherwise the counter goes up by one, or stays
        // the same for a field that repeats the previous value: plain fields count 1, 2, 3, and a
        // repeating field after 2 gives 2.
        running = sequence->resetValue().value_or(running + (sequence->repeatsPrevious() ? 0 : 1));
        counted.push_back(CountedField{index, running});
    }
    // Returns kUnsetValue when the asked field is past the collection's end or is not a sequence
    // with this identifier.
    return !counted.empty() && counted.back().fieldIndex == field.index() ? counted.back().value : kUnsetValue;
}

} // namespace velmo::model
