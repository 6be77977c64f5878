#pragma once

#include "store/Password.h"

// The links of a protected file are enciphered with its key while the command runs only.
struct TForgetKey
{
    TForgetKey() = default;
    ~TForgetKey() { EncodeData->Clear(); }
    TForgetKey(const TForgetKey&) = delete;
    TForgetKey& operator=(const TForgetKey&) = delete;
};
