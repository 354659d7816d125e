#pragma once
// Serialize of a component or asset, chained to its base's so inherited fields cannot be
// dropped. In the class: `SERIALIZE_FIELDS(Text, Graphic);`, then define
// `void Text::SerializeFields(Archive& archive)` with the class's own fields only. Type
// registration refuses a type that overrides Serialize by hand.
#include <type_traits>

namespace engine {
class Archive;

namespace detail {
// True unless T overrides Serialize itself without SERIALIZE_FIELDS.
template <class T>
constexpr bool ChainsSerialize() {
    if constexpr (std::is_same_v<decltype(&T::Serialize), void (T::*)(Archive&)>)
        return std::is_same_v<typename T::SerializedType, T>;
    else
        return true;
}
}  // namespace detail
}  // namespace engine

#define SERIALIZE_FIELDS(Self, Base)                                                                   \
    using SerializedType = Self;                                                                       \
    void Serialize(::engine::Archive& archive) override {                                              \
        static_assert(std::is_base_of_v<Base, Self>, #Base " is not a base of " #Self);               \
        static_assert(::engine::detail::ChainsSerialize<Base>(),                                       \
                      #Base " overrides Serialize without SERIALIZE_FIELDS, so its own base is lost"); \
        Base::Serialize(archive);                                                                      \
        SerializeFields(archive);                                                                      \
    }                                                                                                  \
    void SerializeFields(::engine::Archive& archive)
