/*
 * Keeps one process-wide list of loaded windows through guarded pointers, so that a deleted window
 * reads as null. The queries all start from Finestre, which first drops those nulls and then puts
 * the main window in front of the others.
 */
#include "framework/RegistroFinestreCaricate.h"

#include "database/ServiziAzienda.h"

#include <QPointer>
#include <QWidget>

namespace RegistroFinestreCaricate {

namespace {

struct Stato
{
    QPointer<QWidget> principale;
    QList<QPointer<QWidget>> finestre; // the others, in load order
};

Stato &stato()
{
    static Stato s;
    return s;
}

// Drops the windows that have been deleted.
void pulisci()
{
    stato().finestre.removeIf([](const QPointer<QWidget> &w) { return w.isNull(); });
}

QWidget *principaleInVigore()
{
    if (stato().principale)
        return stato().principale;
    return ServiziAzienda::Principale().Finestra();
}

} // namespace

void Carica(QWidget *finestra)
{
    // Caricata also finds the main window in force, so loading that one does not append it.
    if (!finestra || Caricata(finestra))
        return;
    stato().finestre.append(finestra);
}

void Scarica(QWidget *finestra)
{
    if (!finestra)
        return;
    if (stato().principale == finestra)
        stato().principale = nullptr;
    stato().finestre.removeIf([finestra](const QPointer<QWidget> &w) { return w.isNull() || w == finestra; });
}

void ImpostaPrincipale(QWidget *finestra)
{
    stato().principale = finestra;
    // The main window is held apart from the list, so a window promoted to it must leave the list.
    if (finestra)
        stato().finestre.removeIf([finestra](const QPointer<QWidget> &w) { return w == finestra; });
}

QList<QWidget *> Finestre()
{
    pulisci();
    QList<QWidget *> r;
    QWidget *principale = principaleInVigore();
    if (principale)
        r.append(principale);
    // The session's main window may have been loaded before the session named it; the test keeps
    // it from appearing twice.
    for (const QPointer<QWidget> &w : stato().finestre)
        if (w != principale)
            r.append(w);
    return r;
}

int Conteggio()
{
    return int(Finestre().size());
}

bool Caricata(const QWidget *finestra)
{
    return finestra && Finestre().contains(const_cast<QWidget *>(finestra));
}

QWidget *Principale()
{
    const QList<QWidget *> f = Finestre();
    return f.isEmpty() ? nullptr : f.first();
}

QWidget *Precedente(const QWidget *finestra)
{
    const QList<QWidget *> f = Finestre();
    const qsizetype i = f.indexOf(const_cast<QWidget *>(finestra));
    // indexOf gives -1 for a window not listed and 0 for the first, so both end in nullptr.
    return i > 0 ? f.at(i - 1) : nullptr;
}

QWidget *Ultima()
{
    const QList<QWidget *> f = Finestre();
    return f.isEmpty() ? nullptr : f.last();
}

void Azzera()
{
    stato().principale = nullptr;
    stato().finestre.clear();
}

} // namespace RegistroFinestreCaricate
