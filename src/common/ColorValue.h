#pragma once

#include <QColor>

// Colours are stored in the platform encoding of the collection format: 0x00BBGGRR for
// a plain colour, 0xFF0000nn for system colour number nn.
// A plain colour as QColor; an invalid QColor for a system colour, which means "the
// palette's own colour" to the views.
QColor ColorFromValue(quint32 value);
quint32 ColorToValue(const QColor& color);
