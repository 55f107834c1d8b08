#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

// The rights text of the user accounts and the menu it is edited against.
//
// The rights text holds one byte per menu option position, 1 to 255 (the
// option whose code ends in the three digits nnn is byte nnn, counted from 1).
// Each byte is a bit set: 128 option enabled, 64 add, 32 modify, 16 delete,
// 8 advanced; the three lowest bits are always 0. "Every right" is the byte
// 248 (all five bits) at every position: that is the text of an administrator,
// of a new account, and of everybody while no account exists.
namespace UtentiDiritti {

constexpr int NumeroPosizioni = 255;

enum Bit : quint8 {
    BitAbilitato = 128,
    BitAggiungi = 64,
    BitModifica = 32,
    BitElimina = 16,
    BitAvanzato = 8,
};
constexpr quint8 TuttiIBit = BitAbilitato | BitAggiungi | BitModifica | BitElimina | BitAvanzato;

// 255 bytes of 248.
QByteArray TuttiIDiritti();
// A stored rights text brought to 255 bytes: missing positions get no right,
// bytes beyond 255 are dropped, the three unused bits are cleared.
QByteArray Normalizza(const QByteArray &diritti);

// The byte of a position (1-based); 0 outside the text.
quint8 Byte(const QByteArray &diritti, int posizione);
// Sets or clears one bit of a position (1 to 255) of a normalised text.
void ImpostaBit(QByteArray &diritti, int posizione, quint8 bit, bool attivo);

// The rights position of an option code: its last three decimal digits
// (0 for a negative code).
int PosizioneOpzione(qint32 codice);

} // namespace UtentiDiritti

// A menu item as the account manager sees it.
struct VoceMenuUtenti
{
    QString titolo;    // the caption, "&" access keys allowed
    qint32 codice = 0; // the option code (last three digits: the rights position)
    QString chiave;    // the item's command key
};

// The account manager's view of the main menu bar: the items in menu order.
// The main window hands one to the user-accounts object (its BarraMenu); the
// object keeps a pointer, so the bar must outlive it or be replaced first.
class BarraMenuUtenti
{
public:
    virtual ~BarraMenuUtenti() = default;
    virtual QList<VoceMenuUtenti> VociMenuUtenti() const = 0;
};

// A BarraMenuUtenti over a function that lists the items (an adapter for the
// real menu bar, and for tests).
class BarraMenuFunzione : public BarraMenuUtenti
{
public:
    explicit BarraMenuFunzione(std::function<QList<VoceMenuUtenti>()> voci) : m_voci(std::move(voci)) {}
    QList<VoceMenuUtenti> VociMenuUtenti() const override { return m_voci ? m_voci() : QList<VoceMenuUtenti>(); }

private:
    std::function<QList<VoceMenuUtenti>()> m_voci;
};

namespace UtentiDiritti {

// A row of the rights grid: one per rights position used by the menu (titled
// with the captions of its items, joined by " / " when several items share
// it), and a heading row for each top-level menu (position 255) in between.
struct RigaDiritti
{
    int posizione = 0; // 1..254; 0 for a heading
    QString titolo;
    bool intestazione = false;
};

// The rows of the grid from the menu items, in menu order: items with
// position 0 are left out; a position already listed only adds its caption.
QList<RigaDiritti> RigheDiritti(const QList<VoceMenuUtenti> &voci);
// The caption without its "&" access-key marks ("&&" stays one "&").
QString TitoloSenzaTasti(const QString &titolo);

} // namespace UtentiDiritti
