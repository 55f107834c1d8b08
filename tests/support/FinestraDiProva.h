#pragma once

// A framed window driven offscreen as the user drives it: opened and its
// frame's start-up waited for, the side menu's links followed, a record of
// the list opened, controls found by objectName, grid rows read back.
//
//     FinestraDiProva<frmGruppi> f(&azienda.messaggi);
//     f.apri();
//     f.comando(QStringLiteral("#CMD:Aggiungi"));
//     f.controllo<QLineEdit>("txtSigla")->setText(QStringLiteral("NORD"));
//     f.ok();
//
// The window needs only be a QWidget with its frame (Frame(), or
// tqExplorerBar1() for a window not yet on FinestraRecord). Unless told
// otherwise the driver stands in for the main window's side (AmbienteFinestre)
// and grants every right; a second driver of the same test shares the first
// one's (Ambiente::Condiviso). Header only: the tests that use it link the
// frame.

#include "support/AmbienteFinestre.h"
#include "support/FinestraConAltroPc.h"
#include "support/MessaggiScriptati.h"

#include "common/tqGestioneAccessoMenu.h"
#include "framework/PaginaMenu.h"
#include "framework/tqExplorerBar.h"
#include "framework/tqMenuLaterale.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QtTest>

#include <functional>
#include <memory>
#include <utility>

template <class W> class FinestraDiProva
{
public:
    enum class Ambiente {
        Proprio,   // the main window's side stands in while the driver lives
        Condiviso, // the test (or another driver) already stands in
    };

    // messaggi: the scripted message box whose start-up messages apri() drops.
    explicit FinestraDiProva(MessaggiScriptati *messaggi = nullptr, Ambiente ambiente = Ambiente::Proprio)
        : m_messaggi(messaggi)
    {
        if (ambiente == Ambiente::Proprio) {
            m_ambiente = std::make_unique<AmbienteFinestre>();
            tqGestioneAccessoMenu::ImpostaDirittiComando(QString());
        }
    }
    ~FinestraDiProva()
    {
        delete m_w;
        m_ambiente.reset();
    }
    FinestraDiProva(const FinestraDiProva &) = delete;
    FinestraDiProva &operator=(const FinestraDiProva &) = delete;

    // Makes the window (a class derived from W when given: a window that
    // lets another PC in, a recording one), shows it and waits for its frame
    // to start; the messages of the start-up are dropped.
    template <class D = W, class... Argomenti> D *apri(Argomenti &&...argomenti)
    {
        auto *w = crea<D>(std::forward<Argomenti>(argomenti)...);
        mostra();
        return w;
    }
    // Shows the window made by crea (and set up meanwhile) and waits for its
    // frame to start; the messages of the start-up are dropped.
    void mostra()
    {
        m_w->show();
        if (!attendiAvvio())
            qWarning() << "avvio non concluso" << (m_messaggi ? m_messaggi->testi() : QStringList());
        if (m_messaggi) {
            m_avvio = m_messaggi->testi();
            m_messaggi->azzera();
        }
    }
    // Makes the window without showing it (a lookup shown by the frame's own
    // Ricerca, say); the driver owns it as apri's.
    template <class D = W, class... Argomenti> D *crea(Argomenti &&...argomenti)
    {
        delete m_w;
        auto *w = new D(std::forward<Argomenti>(argomenti)...);
        m_w = w;
        return w;
    }
    // Takes a window made elsewhere (by the factory its folder registers,
    // say) as crea's: shown by mostra, owned by the driver.
    W *adotta(W *w)
    {
        if (w != m_w)
            delete m_w;
        m_w = w;
        return w;
    }
    // The messages shown while the window started (dropped by apri).
    const QStringList &messaggiAvvio() const { return m_avvio; }

    // Runs the event loop until the frame has started; false on time-out.
    [[nodiscard]] bool attendiAvvio(int millisecondi = 10000) const
    {
        return m_w && QTest::qWaitFor([this] { return frame() && frame()->Inizializzato(); }, millisecondi);
    }

    // Closes (deletes) the window, if still open.
    void chiudi() { delete m_w; }

    // The main window's side standing in (nullptr with Ambiente::Condiviso).
    AmbienteFinestre *ambienteFinestre() const { return m_ambiente.get(); }

    W *finestra() const { return m_w; }
    W *operator->() const { return m_w; }
    tqExplorerBar *frame() const
    {
        if (!m_w)
            return nullptr;
        if constexpr (requires(W * w) { w->Frame(); })
            return m_w->Frame();
        else
            return m_w->tqExplorerBar1();
    }

    // Follows a link of the side menu ("#CMD:Aggiungi", "#MNU:Saldaconto"),
    // as the page hands it to the frame.
    void comando(const QString &link) const { frame()->HTMLMenu()->Pagina()->ImpostaTitolo(link); }

    // Opens the card of the list's record of that Id ("#CMD:Modifica").
    void apriRecord(qint32 id) const
    {
        QVERIFY2(frame()->PosizionaRecord(id), qPrintable(QStringLiteral("record %1 non nell'elenco").arg(id)));
        comando(QStringLiteral("#CMD:Modifica"));
        QCOMPARE(frame()->Visualizza(), qint32(2));
        QCOMPARE(frame()->IDRecord(), id);
    }

    // The frame's OK and Annulla buttons, clicked.
    void ok() const { QTest::mouseClick(frame()->ButtonOK(), Qt::LeftButton); }
    void annulla() const { QTest::mouseClick(frame()->ButtonANNULLA(), Qt::LeftButton); }

    // The window's control of that objectName (the test stops when missing).
    template <class T = QWidget> T *controllo(const QString &nome) const
    {
        T *c = m_w ? m_w->template findChild<T *>(nome) : nullptr;
        if (!c)
            qFatal("controllo %s mancante", qPrintable(nome));
        return c;
    }

    // The rows of a grid (or the list, "dbgElenco"), each the texts shown in
    // the columns given (every column when none) joined by "|".
    QStringList righe(const QString &griglia, const QList<int> &colonne = {}) const
    {
        return Righe(controllo<QAbstractItemView>(griglia)->model(), colonne);
    }
    static QStringList Righe(const QAbstractItemModel *m, const QList<int> &colonne = {})
    {
        QStringList righe;
        if (!m)
            return righe;
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList celle;
            if (colonne.isEmpty())
                for (int c = 0; c < m->columnCount(); ++c)
                    celle << m->index(r, c).data().toString();
            else
                for (int c : colonne)
                    celle << m->index(r, c).data().toString();
            righe << celle.join(QLatin1Char('|'));
        }
        return righe;
    }
    // The text shown in column colonna of the grid's current row ("" with none).
    QString corrente(const QString &griglia, int colonna = 0) const
    {
        const QModelIndex i = controllo<QAbstractItemView>(griglia)->currentIndex();
        return i.isValid() ? i.siblingAtColumn(colonna).data().toString() : QString();
    }

    // A new record whose code another PC stores after the card's checks
    // passed, before the window's store writes it (FinestraConAltroPc).
    struct CodiceDiAltri
    {
        QString campoCodice = {};                      // "txtSigla"
        QString codice = {};                           // what is typed there
        QList<std::pair<QString, QString>> campi = {}; // the other text fields typed, in order
        std::function<void()> prima = {};              // what else is done on the card before OK
        std::function<qint32()> altroPc = {};          // stores codice, described descrizioneAltroPc; its ID
        QString domanda = QStringLiteral("Codice esistente. Vuoi modificarlo?");
        QString campoDescrizione = QStringLiteral("txtDescrizione");
        QString descrizioneAltroPc = QStringLiteral("Dell'altro PC");
    };
    // Opens the window (letting another PC in), types the new record, lets
    // another PC store its code and presses OK; domanda is answered Yes when
    // apri. Yes: the other PC's record is the open card, its code locked. No:
    // the card stays as typed, new, its code field focused and open to change.
    // The window stays open for what the test checks further.
    void codiceRegistratoDaAltri(const CodiceDiAltri &c, bool apri)
    {
        QVERIFY(m_messaggi);
        auto *w = this->template apri<FinestraConAltroPc<W>>();
        comando(QStringLiteral("#CMD:Aggiungi"));
        controllo<QLineEdit>(c.campoCodice)->setText(c.codice);
        for (const auto &[campo, testo] : c.campi)
            controllo<QLineEdit>(campo)->setText(testo);
        if (c.prima)
            c.prima();
        qint32 altro = 0;
        w->altroPc = [&c, &altro] { altro = c.altroPc(); };
        m_messaggi->rispondi({apri ? tqSistema::vbYes : tqSistema::vbNo});
        ok();

        QCOMPARE(m_messaggi->testi(), QStringList{c.domanda});
        QCOMPARE(m_messaggi->ultima().stile, int(tqSistema::vbYesNo + tqSistema::vbQuestion));
        QCOMPARE(m_messaggi->ultima().titolo, m_w->windowTitle());
        QVERIFY(altro != 0);
        QCOMPARE(frame()->Visualizza(), qint32(2));
        auto *codice = controllo<QLineEdit>(c.campoCodice);
        if (apri) {
            QCOMPARE(frame()->IDRecord(), altro);
            QCOMPARE(controllo<QLineEdit>(c.campoDescrizione)->text(), c.descrizioneAltroPc);
            QVERIFY(!codice->isEnabled());
            return;
        }
        QCOMPARE(frame()->IDRecord(), qint32(0));
        QCOMPARE(codice->text(), c.codice);
        QVERIFY(codice->isEnabled());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(codice));
        for (const auto &[campo, testo] : c.campi)
            QCOMPARE(controllo<QLineEdit>(campo)->text(), testo);
    }

private:
    MessaggiScriptati *m_messaggi;
    QStringList m_avvio;
    std::unique_ptr<AmbienteFinestre> m_ambiente;
    QPointer<W> m_w;
};
