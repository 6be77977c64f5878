/*
 * Builds Translation entries at compile time, filling in the target and the fields that a kind of
 * entry does not use. Only Caption takes a suffix. The entries keep the pointers they are given,
 * so the arguments should be string literals or other text that outlives the list.
 */
#pragma once

#include "settings/Translation.h"

// Shorthands for writing the forms' translation lists.
namespace TranslationEntries {

constexpr Translation Caption(const char* object, const char* key, const char* suffix = "")
{
    return {object, TextTarget::Caption, 0, key, suffix};
}
constexpr Translation Hint(const char* object, const char* key)
{
    return {object, TextTarget::Hint, 0, key, ""};
}
constexpr Translation Column(const char* object, int index, const char* key)
{
    return {object, TextTarget::Column, index, key, ""};
}
constexpr Translation Node(const char* object, int index, const char* key)
{
    return {object, TextTarget::Node, index, key, ""};
}
// The form's own caption.
constexpr Translation FormCaption(const char* key)
{
    // The empty object name is what ApplyTranslations takes as the form itself.
    return {"", TextTarget::Caption, 0, key, ""};
}

} // namespace TranslationEntries
