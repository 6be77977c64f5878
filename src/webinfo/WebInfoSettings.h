#pragma once

class ProxySettings;
class WebPageInfo;

// What the web-information runs read from the settings while they run: the proxy of every
// download and the settings of the runs ("WebPageInfo.ini": the screenshot size). Their
// owner keeps both alive while runs go on; either may be null, which means no proxy or
// the default screenshot size.
struct WebInfoSettings
{
    const ProxySettings* Proxy = nullptr;
    const WebPageInfo* Runs = nullptr;
};
