#pragma once

#include "settings/Translation.h"

// Shorthands for writing the forms' translation lists.
namespace TranslationEntries {

constexpr TTranslation Caption(const char* object, const char* key, const char* suffix = "")
{
    return {object, TTextTarget::Caption, 0, key, suffix};
}
constexpr TTranslation Hint(const char* object, const char* key)
{
    return {object, TTextTarget::Hint, 0, key, ""};
}
constexpr TTranslation Column(const char* object, int index, const char* key)
{
    return {object, TTextTarget::Column, index, key, ""};
}
constexpr TTranslation Node(const char* object, int index, const char* key)
{
    return {object, TTextTarget::Node, index, key, ""};
}
// The form's own caption.
constexpr TTranslation FormCaption(const char* key)
{
    return {"", TTextTarget::Caption, 0, key, ""};
}

} // namespace TranslationEntries
