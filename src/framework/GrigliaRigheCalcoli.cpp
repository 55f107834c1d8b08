/*
 * Turns amounts into text and column flags into positions for a line grid. The functions are free
 * of state: each works from its arguments alone, and the two column searches return their answer
 * through corrente. Number formatting runs from a value's plain text to its count of decimals,
 * then to a pattern and the finished cell text. The rest maps Qt keys to numeric codes and widens
 * rectangles for a border.
 */
#include "framework/GrigliaRigheCalcoli.h"

#include "common/tqGestioneStringhe.h"

#include <Qt>

#include <cmath>

namespace GrigliaRigheCalcoli {

QString TestoSemplice(Currency valore)
{
    return tqGestioneStringhe::TestoDaValore(valore.comeVariant());
}

// Counts on the plain text having no trailing zeros: "12,5" has its comma at index 2 and size 4,
// so 4 - 2 - 1 = 1.
int DecimaliValore(Currency valore)
{
    const QString testo = TestoSemplice(valore);
    const qsizetype virgola = testo.indexOf(QLatin1Char(','));
    return virgola < 0 ? 0 : int(testo.size() - virgola - 1);
}

// Caps the zeros at four. The marker 255 has no special treatment here and would also give four,
// so it must be tested before calling.
QString FormatoColonna(int decimali)
{
    if (decimali <= 0)
        return QStringLiteral("#,##0");
    return QStringLiteral("#,##0.") + QString(qMin(decimali, 4), QLatin1Char('0'));
}

QString TestoColonna(Currency valore, int decimali, bool nascondiZeri)
{
    if (nascondiZeri && valore.isZero())
        return QString();
    return valore.formatta(FormatoColonna(decimali));
}

int ContaColonneInput(const std::vector<bool> &input)
{
    int n = 0;
    for (size_t c = 1; c < input.size(); ++c)
        if (input[c])
            ++n;
    return n;
}

int PrimaColonnaAperta(const std::vector<bool> &input)
{
    for (size_t c = 1; c < input.size(); ++c)
        if (input[c])
            return int(c);
    return 0;
}

bool ProssimaColonnaInput(const std::vector<bool> &input, int primaColonnaInput, int &corrente, bool conRiavvolgimento)
{
    const int ultima = int(input.size()) - 1;
    // Starting at least at 1 keeps the unused element 0 out. With columns 2 and 4 open, 2 leads to
    // 4.
    for (int c = qMax(corrente, 0) + 1; c <= ultima; ++c) {
        if (input[size_t(c)]) {
            corrente = c;
            return true;
        }
    }
    if (!conRiavvolgimento)
        return false;
    // Reached even when no column is open: the result is then true and corrente takes whatever
    // primaColonnaInput holds.
    corrente = primaColonnaInput;
    return true;
}

bool PrecedenteColonnaInput(const std::vector<bool> &input, int &corrente)
{
    const int ultima = int(input.size()) - 1;
    if (ultima < 1)
        return false;
    int c = corrente;
    // One full turn ends on the starting column itself: with four columns, from 2 the order is 1,
    // 4, 3, 2. A sole open column therefore finds itself.
    for (int passi = 0; passi < ultima; ++passi) {
        c = c <= 1 || c > ultima ? ultima : c - 1;
        if (input[size_t(c)]) {
            corrente = c;
            return true;
        }
    }
    return false;
}

bool CarattereDaDigitare(int carattere)
{
    return (carattere >= '0' && carattere <= '9') || (carattere >= 'a' && carattere <= 'z') ||
           (carattere >= 'A' && carattere <= 'Z') || carattere == '-';
}

int CodiceTasto(int tastoQt)
{
    switch (tastoQt) {
    case Qt::Key_Backspace:
        return 8;
    // Both give 9, so only the Shift state tells them apart.
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Shift:
        return 16;
    case Qt::Key_Control:
        return 17;
    case Qt::Key_Alt:
        return 18;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Space:
        return 32;
    case Qt::Key_PageUp:
        return 33;
    case Qt::Key_PageDown:
        return 34;
    case Qt::Key_End:
        return 35;
    case Qt::Key_Home:
        return 36;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
    case Qt::Key_Insert:
        return 45;
    case Qt::Key_Delete:
        return 46;
    case Qt::Key_Minus:
        return 189;
    case Qt::Key_Comma:
        return 188;
    case Qt::Key_Period:
        return 190;
    default:
        break;
    }
    // Qt numbers digits, letters and function keys consecutively, so an offset is enough: F5 gives
    // 112 + 4 = 116.
    if (tastoQt >= Qt::Key_0 && tastoQt <= Qt::Key_9)
        return 48 + (tastoQt - Qt::Key_0);
    if (tastoQt >= Qt::Key_A && tastoQt <= Qt::Key_Z)
        return 65 + (tastoQt - Qt::Key_A);
    if (tastoQt >= Qt::Key_F1 && tastoQt <= Qt::Key_F24)
        return 112 + (tastoQt - Qt::Key_F1);
    return 0;
}

int StatoMaiuscole(bool shift, bool ctrl, bool alt)
{
    return (shift ? 1 : 0) | (ctrl ? 2 : 0) | (alt ? 4 : 0);
}

QRect CorniceTwip(const QRect &g)
{
    return QRect(g.x() - 15, g.y() - 15, g.width() + 30, g.height() + 30);
}

QRect CornicePixel(const QRect &g, double twipPerPixelX, double twipPerPixelY)
{
    // At 15 twips per pixel the border is 1 pixel, at 7.5 it is 2. Coarser scales that round to 0
    // are raised to 1, and a scale of zero or less counts as 15.
    const int bx = qMax(1, int(std::lround(15.0 / (twipPerPixelX > 0 ? twipPerPixelX : 15.0))));
    const int by = qMax(1, int(std::lround(15.0 / (twipPerPixelY > 0 ? twipPerPixelY : 15.0))));
    return QRect(g.x() - bx, g.y() - by, g.width() + 2 * bx, g.height() + 2 * by);
}

} // namespace GrigliaRigheCalcoli
