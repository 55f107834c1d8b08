/*
 * Runs a window as a modal lookup for another window's field and writes the chosen row back into
 * it. Ricerca raises m_lRicerca, shows the window and waits in a local event loop until it is
 * hidden or destroyed; the choice comes back in m_IDRecord, where zero means none. The host may
 * then adjust the returned text before the window unloads. DirittoScelta decides whether the user
 * may choose at all, looking at the rights of the window that asked.
 */
#include "framework/tqExplorerBar.h"
#include "framework/tqExplorerBarInterno.h"

#include "framework/DirittiFrame.h"
#include "framework/RegistroFinestreCaricate.h"
#include "framework/tqMinimize.h"
#include "framework/tqModelloElenco.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

// ---- Lookup ---------------------------------------------------------------------

bool tqExplorerBar::DirittoScelta() const
{
    // Choosing a row only hands its code back to the window that asked for
    // it: what counts is whether the user may use that window.
    std::optional<bool> chiamanteAbilitato;
    if (m_lRicerca) {
        if (QWidget *chiamante = m_finestra ? RegistroFinestreCaricate::Precedente(m_finestra) : nullptr) {
            const auto frames = chiamante->findChildren<tqExplorerBar *>();
            for (const tqExplorerBar *f : frames) {
                // The first frame belonging directly to the calling window decides; if none is
                // found the value stays unset, which Scelta receives as such.
                if (f != this && f->m_finestra == chiamante) {
                    chiamanteAbilitato = f->m_lDirittoAbilitato;
                    break;
                }
            }
        }
    }
    return DirittiFrame::Scelta(m_lRicerca, m_lDirittoModifica, chiamanteAbilitato);
}

qint32 tqExplorerBar::Ricerca(qint32 ORDINE, QObject *Chiave, QObject *Descrizione)
{
    return Ricerca(ORDINE, Chiave, Descrizione, true);
}

namespace {

// Reads line edits directly and other objects through their "text" property; a null object or one
// without that property gives an empty string.
QString testoDi(const QObject *o)
{
    if (!o)
        return QString();
    if (const auto *e = qobject_cast<const QLineEdit *>(o))
        return e->text();
    return o->property("text").toString();
}

void impostaTesto(QObject *o, const QString &testo)
{
    if (!o)
        return;
    if (auto *e = qobject_cast<QLineEdit *>(o))
        e->setText(testo);
    else
        o->setProperty("text", testo);
}

} // namespace

qint32 tqExplorerBar::Ricerca(qint32 ORDINE, QObject *Chiave, QObject *Descrizione, bool SetFocus,
                              qint16 nValoreRitorno, const QString &cValoreDaCercare, bool lSendkey)
{
    // Guarded pointers, because the caller's controls may be destroyed during the modal wait.
    QPointer<QObject> chiave(Chiave);
    QPointer<QObject> descrizione(Descrizione);
    const QString cerca = cValoreDaCercare.isEmpty() ? testoDi(Chiave) : cValoreDaCercare;
    m_lRicerca = true;
    m_nOrdineRicerca = ORDINE;
    m_cValoreRicerca = cerca;
    // Cleared before the window shows, so that a nonzero id after the wait can only come from this
    // lookup.
    m_IDRecord = 0;

    // The window shows modally; any closing only hides it, which ends the wait.
    QPointer<tqExplorerBar> vivo(this);
    if (m_finestra) {
        QPointer<QWidget> finestra(m_finestra);
        QEventLoop attesa;
        struct Osservatore : QObject
        {
            QPointer<QWidget> finestra;
            QEventLoop *ciclo = nullptr;
            bool eventFilter(QObject *o, QEvent *e) override
            {
                if (o == finestra && (e->type() == QEvent::Hide || e->type() == QEvent::Destroy))
                    ciclo->quit();
                // The filter only watches: false lets the event go on to the window.
                return false;
            }
        } osservatore;
        osservatore.finestra = finestra;
        osservatore.ciclo = &attesa;
        finestra->installEventFilter(&osservatore);
        connect(finestra, &QObject::destroyed, &attesa, &QEventLoop::quit);
        tqMinimize::SenzaPulsanteRiduci(finestra);
        finestra->setWindowModality(Qt::ApplicationModal);
        finestra->show();
        // A window already hidden again during show() has sent its quit before the loop ran, where
        // it has no effect; exec() would then wait for an event that has already passed.
        if (finestra->isVisible())
            attesa.exec();
        if (finestra) {
            finestra->removeEventFilter(&osservatore);
            finestra->setWindowModality(Qt::NonModal);
        }
    }
    if (!vivo)
        return 0;

    const qint32 scelto = m_IDRecord;
    auto *etichetta = qobject_cast<QLabel *>(descrizione.data());
    if (scelto != 0) {
        const int riga = m_modello->Dati() ? m_modello->Dati()->Posizione() : -1;
        // Takes a column counted from 0 and gives an empty string for a cell outside the model.
        const auto cella = [&](int colonna) {
            if (riga < 0 || riga >= m_modello->rowCount() || colonna < 0 || colonna >= m_modello->columnCount())
                return QString();
            return m_modello->data(m_modello->index(riga, colonna)).toString().trimmed();
        };
        // nValoreRitorno counts from 1: with 3 the key gets column 2 and the description gets
        // column 0, while with 1 the key gets column 0 and a label shows column 1.
        QString cReturn = cella(nValoreRitorno - 1);
        bool lTabKey = true;
        // The host may replace the text or turn off the Tab before either takes effect.
        protetto([&] { host().F2Conferma(cReturn, lTabKey); });
        impostaTesto(chiave, cReturn);
        if (nValoreRitorno == 1) {
            if (etichetta) {
                etichetta->setText(cella(1));
                etichetta->setVisible(true);
                etichetta->setAutoFillBackground(true);
                QPalette p = etichetta->palette();
                p.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
                etichetta->setPalette(p);
            }
        } else {
            impostaTesto(descrizione, cella(0));
        }
        // The Tab makes the key field react as if the user had left it from the keyboard.
        if (lSendkey && lTabKey) {
            if (auto *w = qobject_cast<QWidget *>(chiave.data())) {
                QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
                QCoreApplication::sendEvent(w, &tab);
            }
        }
    } else if (etichetta && nValoreRitorno == 1) {
        etichetta->setVisible(false);
    }
    // Out of lookup mode, the window unloads; a menu command named by the
    // lookup's host does not run from a lookup.
    m_lRicerca = false;
    m_cEsegueMenu.clear();
    scaricaFinestra();
    // The focus goes back to the key field only when nothing was chosen.
    if (SetFocus && scelto == 0)
        if (auto *w = qobject_cast<QWidget *>(chiave.data()))
            w->setFocus(Qt::OtherFocusReason);
    return scelto;
}
