#pragma once

#include "model/document_model_change_actions.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace velmo::model {

/// How the document dump shows a property.
enum class PropertyDumpKind : uint8_t {
    None,          // written by hand beside other values, or not at all
    Text,          // name="text", always
    Number,        // name=number, always
    Flag,          // the name, when the value is true
    ClearedFlag,   // the name, when the value is false
    ChangedNumber, // name=number, when the value differs from a new record's
    ChangedColor,  // name=#AARRGGBB, when the colour differs from a new record's
    Width,         // name=width, when the record sets the property
};

/// One value of a record, reached through its accessor pair; `Equal` compares two values.
template <auto Getter, auto Setter, typename Equal = std::equal_to<>>
struct AccessorField {
    template <typename Record>
    [[nodiscard]] static decltype(auto) get(const Record& record) noexcept
    {
        return (record.*Getter)();
    }
    template <typename Record, typename Value>
    static void set(Record& record, Value&& value)
    {
        (record.*Setter)(std::forward<Value>(value));
    }
    template <typename Record>
    static void copy(Record& target, const Record& source)
    {
        set(target, get(source));
    }
    template <typename Record>
    [[nodiscard]] static bool equal(const Record& a, const Record& b) noexcept
    {
        return Equal{}(get(a), get(b));
    }
};

/// A value whose setter checks it (and may throw), reached through its accessor pair; copies take
/// the private `Member` as it is, since a record's values were checked when they were set.
template <auto Getter, auto Setter, auto Member>
struct CheckedField : AccessorField<Getter, Setter> {
    template <typename Record>
    static void copy(Record& target, const Record& source) noexcept
    {
        target.*Member = source.*Member;
    }
};

/// A small value in some bits of the private `Packed` word (`Bits` has the shift and the mask),
/// reached through its accessor pair; copies move the bits as they are.
template <auto Getter, auto Setter, auto Packed, auto Bits>
struct PackedField : AccessorField<Getter, Setter> {
    template <typename Record>
    static void copy(Record& target, const Record& source) noexcept
    {
        constexpr auto kMask = Bits.mask << Bits.shift;
        target.*Packed = (target.*Packed & ~kMask) | (source.*Packed & kMask);
    }
};

/// One value of a plain struct, reached through a chain of member pointers (a member of a member).
template <auto Member, auto... Members>
struct MemberField {
    template <typename Record>
    [[nodiscard]] static const auto& get(const Record& record) noexcept
    {
        return reach(record);
    }
    template <typename Record, typename Value>
    static void set(Record& record, Value&& value)
    {
        reach(record) = std::forward<Value>(value);
    }
    template <typename Record>
    static void copy(Record& target, const Record& source)
    {
        reach(target) = reach(source);
    }
    template <typename Record>
    [[nodiscard]] static bool equal(const Record& a, const Record& b) noexcept
    {
        return get(a) == get(b);
    }

private:
    template <typename Record>
    static auto& reach(Record& record) noexcept
    {
        if constexpr (sizeof...(Members) == 0)
            return record.*Member;
        else
            return MemberField<Members...>::reach(record.*Member);
    }
    template <auto, auto...>
    friend struct MemberField;
};

/// One element of an array member, such as a border by its edge.
template <auto Member, size_t Index>
struct ElementField {
    template <typename Record>
    [[nodiscard]] static const auto& get(const Record& record) noexcept
    {
        return (record.*Member)[Index];
    }
    template <typename Record, typename Value>
    static void set(Record& record, Value&& value)
    {
        (record.*Member)[Index] = std::forward<Value>(value);
    }
    template <typename Record>
    static void copy(Record& target, const Record& source)
    {
        set(target, get(source));
    }
    template <typename Record>
    [[nodiscard]] static bool equal(const Record& a, const Record& b) noexcept
    {
        return get(a) == get(b);
    }
};

/// One property of a record: the option bit that marks it set and the values it covers (usually
/// one; a line spacing is a type and an amount). The option and the fields are template arguments,
/// so code walking a table of rows compiles to one mask test and direct accesses per row.
template <auto Option, typename... Fields>
struct PropertyRow {
    static_assert(sizeof...(Fields) > 0, "a property has at least one value");
    using OptionType = decltype(Option);
    static constexpr OptionType kOption = Option;
    static constexpr auto kBits = static_cast<std::underlying_type_t<OptionType>>(Option);

    const char* dumpName = nullptr; // null when the dump writes the property by hand or not at all
    PropertyDumpKind dumpKind = PropertyDumpKind::None;
    DocumentModelChangeActions changeActions = DocumentModelChangeActions::None;

    template <typename Record>
        requires(sizeof...(Fields) == 1)
    [[nodiscard]] static decltype(auto) get(const Record& record) noexcept
    {
        return (Fields::get(record), ...);
    }
    template <typename Record, typename Value>
        requires(sizeof...(Fields) == 1)
    static void set(Record& record, Value&& value)
    {
        (Fields::set(record, std::forward<Value>(value)), ...);
    }
    template <typename Record>
    static void copy(Record& target, const Record& source)
    {
        (Fields::copy(target, source), ...);
    }
    template <typename Record>
    [[nodiscard]] static bool equal(const Record& a, const Record& b) noexcept
    {
        return (Fields::equal(a, b) && ...);
    }
};

/// Calls `action` with each row of a table (a tuple of rows), in table order.
template <typename Rows, typename Action>
constexpr void forEachPropertyRow(const Rows& rows, Action&& action)
{
    std::apply([&action](const auto&... row) { (action(row), ...); }, rows);
}

/// Copies from `source` the properties whose bits are in `mask`: one mask test per row, no call
/// through a pointer.
template <typename Rows, typename Record, typename Mask>
void copyMaskedProperties(const Rows& rows, Record& target, const Record& source, Mask mask)
{
    forEachPropertyRow(rows, [&](const auto& row) {
        using Row = std::remove_cvref_t<decltype(row)>;
        if ((mask & Row::kBits) != 0)
            Row::copy(target, source);
    });
}

/// The bits of the properties whose values differ between `a` and `b`.
template <typename Mask, typename Rows, typename Record>
[[nodiscard]] Mask differingPropertyBits(const Rows& rows, const Record& a, const Record& b) noexcept
{
    Mask mask = 0;
    forEachPropertyRow(rows, [&](const auto& row) {
        using Row = std::remove_cvref_t<decltype(row)>;
        if (!Row::equal(a, b))
            mask = static_cast<Mask>(mask | Row::kBits);
    });
    return mask;
}

/// The change actions of each option bit, indexed by the bit's position.
template <size_t BitCount, typename Rows>
[[nodiscard]] constexpr auto changeActionsByBit(const Rows& rows) noexcept
{
    std::array<DocumentModelChangeActions, BitCount> actions{};
    forEachPropertyRow(rows, [&actions](const auto& row) {
        using Row = std::remove_cvref_t<decltype(row)>;
        actions[static_cast<size_t>(std::countr_zero(static_cast<uint64_t>(Row::kBits)))] = row.changeActions;
    });
    return actions;
}

/// The row type of `Option` in a table type (a tuple of rows); a table without one does not compile.
template <auto Option, typename Rows>
struct PropertyRowOf : PropertyRowOf<Option, std::remove_const_t<Rows>> {};

template <auto Option, typename... Rows>
struct PropertyRowOf<Option, std::tuple<Rows...>> {
    static constexpr size_t kIndex = [] {
        size_t index = 0;
        size_t found = sizeof...(Rows);
        ((found = Rows::kOption == Option && found == sizeof...(Rows) ? index : found, ++index), ...);
        return found;
    }();
    static_assert(kIndex < sizeof...(Rows), "the table has no row for this option");
    using Type = std::tuple_element_t<kIndex, std::tuple<Rows...>>;
};

/// The row of `Option` in a table, found while compiling.
template <auto Option, typename Rows>
[[nodiscard]] constexpr const auto& propertyRow(const Rows& rows) noexcept
{
    return std::get<PropertyRowOf<Option, Rows>::kIndex>(rows);
}

} // namespace velmo::model
