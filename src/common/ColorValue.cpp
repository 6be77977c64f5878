/*
 * Converts colours to and from a packed number with red in the lowest byte: 0x000000FF is pure
 * red.
 */
#include "common/ColorValue.h"

QColor ColorFromValue(quint32 value)
{
    if ((value & 0xFF000000u) != 0)
        return {};
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

quint32 ColorToValue(const QColor& color)
{
    return quint32(color.red()) | (quint32(color.green()) << 8) | (quint32(color.blue()) << 16);
}
