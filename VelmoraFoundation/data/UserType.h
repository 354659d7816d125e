#pragma once
#include <string>

namespace VelmoraFoundation {

enum class UserType { Organic = 0, Paid = 1, IAP = 2, IAA = 3 };

// "Organic", "Paid", "IAP", "IAA" (the analytics "user_type" parameter).
inline std::string ToName(UserType type) {
    switch (type) {
        case UserType::Paid: return "Paid";
        case UserType::IAP: return "IAP";
        case UserType::IAA: return "IAA";
        default: return "Organic";
    }
}

}  // namespace VelmoraFoundation
