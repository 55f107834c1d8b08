// The communication window offscreen on a company of three customers: the
// new card (print mode, provinces listed, "&Continua"), the boxes that
// exclude each other, the selection written with the mode for the merge
// window, an empty selection (message, window open, old selection gone), the
// print-library check in e-mail mode and the list link.
#include "support/AziendaPosta.h"
#include "support/FinestraDiProva.h"

#include "common/ValoriSessione.h"
#include "common/tqComandi.h"
#include "mail/frmComunicazioneClienti.h"
#include "shell/RegistroFinestre.h"
#include "shell/ServiziShell.h"
#include "support/RaccoltaProve.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace tst_frmcomunicazioneclienti {

namespace {

// 1 Rossi (address, postal branch Milano MI), 2 Bianchi (no address, Roma RM),
// 3 Verdi (address, Roma RM).
class Azienda : public AziendaPosta
{
public:
    // Gives each customer exactly one branch with known town and province, so the expected counts
    // of the tests can be worked out from the table above.
    Azienda()
    {
        copiaPagine({QStringLiteral("mnuComunicazioneClienti.HTM")});
        db()->Esegui(QStringLiteral("DELETE FROM RubricaSedi"));
        id << cliente({1, QStringLiteral("Rossi Mario"), QStringLiteral("rossi@example.it")})
           << cliente({2, QStringLiteral("Bianchi Srl"), QString()})
           << cliente({3, QStringLiteral("Verdi Spa"), QStringLiteral("verdi@example.it")});
        // Emptied again once the customers are in, so that the rows inserted below are the only
        // branches.
        db()->Esegui(QStringLiteral("DELETE FROM RubricaSedi"));
        // Runs parallel to id: entry i is the branch of customer i, so a customer added above
        // needs an entry here and a higher loop limit.
        const char *sedi[][2] = {{"Milano", "MI"}, {"Roma", "RM"}, {"Roma", "RM"}};
        for (int i = 0; i < 3; ++i)
            InserisciRiga(QStringLiteral("RubricaSedi"),
                          {{QStringLiteral("IDRubrica"), id[i]},
                           {QStringLiteral("RecapitoPostale"), true},
                           {QStringLiteral("Comune"), QString::fromLatin1(sedi[i][0])},
                           {QStringLiteral("Provincia"), QString::fromLatin1(sedi[i][1])}});
    }
    QList<qint32> id;
};

} // namespace

// Unlike a test that prepares its data first, these start with the window already open: init()
// opens it, and what a test inserts afterwards is found only when the window acts.
class TestFrmComunicazioneClienti : public QObject
{
    Q_OBJECT

    std::unique_ptr<Azienda> m_a;
    std::unique_ptr<FinestraDiProva<frmComunicazioneClienti>> m_f;
    // Keys of the commands the window sends out, in order. They are recorded and not carried out,
    // so no other window opens during a test.
    QStringList m_comandi;
    tqComandi::Esecutore m_precedente;

    // Finds a control of the window by its name; without a type argument it comes back as a plain
    // QWidget.
    template <class T = QWidget> T *c(const char *nome) const { return m_f->controllo<T>(QString::fromLatin1(nome)); }
    // The condition is pasted into the query as SQL. The default "1" is true for each row and so
    // counts the whole table, while "Flag" counts the ticked rows only.
    int righe(const QString &condizione = QStringLiteral("1")) const
    {
        return m_a->valore(QStringLiteral("SELECT COUNT(*) FROM ClientiSelezionati WHERE ") + condizione).toInt();
    }

private slots:
    void init()
    {
        m_a = std::make_unique<Azienda>();
        m_f = std::make_unique<FinestraDiProva<frmComunicazioneClienti>>(&m_a->messaggi);
        m_comandi.clear();
        // Installed before the window opens, so that a command sent during the opening would be
        // recorded too. The executor it replaces is kept for cleanup().
        m_precedente = tqComandi::ImpostaEsecutore([this](const QString &k, quint8) { m_comandi << k; });
        m_f->apri();
        QCOMPARE(m_f->messaggiAvvio(), QStringList());
    }
    void cleanup()
    {
        // The window goes first, while the recording executor and the company are still there. The
        // executor captures this object and must not stay installed after the tests; restoring the
        // services also drops the print check that libreriaStampaVecchia() puts in.
        m_f.reset();
        tqComandi::ImpostaEsecutore(m_precedente);
        MainModulo::RipristinaServizi();
        RegistroFinestre::Azzera();
        m_a.reset();
    }

    void schedaNuova()
    {
        QCOMPARE(m_f->finestra()->windowTitle(), QStringLiteral("Comunicazione a Clienti"));
        QVERIFY(c<QCheckBox>("chkStampa")->isChecked());
        QVERIFY(!c<QCheckBox>("chkEmail")->isChecked());
        QCOMPARE(m_f->frame()->ButtonOK()->text(), QStringLiteral("&Continua"));
        auto *province = c<QComboBox>("cmbProvincia");
        // Three branches give two entries: RM is listed once although two customers share it, and
        // MI comes first.
        QCOMPARE(province->count(), 2);
        QCOMPARE(province->currentText(), QStringLiteral("MI"));
        // Province and town can be edited only after their own box is ticked.
        QVERIFY(!province->isEnabled());
        QVERIFY(!c<QLineEdit>("txtComune")->isEnabled());
    }

    void caselleOpposte()
    {
        // Each click on either box flips both, so one mode is in force after every step: ticking
        // e-mail clears print, and unticking one ticks the other.
        c<QCheckBox>("chkEmail")->click();
        QVERIFY(c<QCheckBox>("chkEmail")->isChecked());
        QVERIFY(!c<QCheckBox>("chkStampa")->isChecked());
        c<QCheckBox>("chkEmail")->click();
        QVERIFY(c<QCheckBox>("chkStampa")->isChecked());
        c<QCheckBox>("chkStampa")->click();
        QVERIFY(c<QCheckBox>("chkEmail")->isChecked());

        // Town and province exclude each other too, but here both may be off, as on the new card.
        // Losing the tick also disables the field that goes with it.
        c<QCheckBox>("chkComune")->setChecked(true);
        QVERIFY(c<QLineEdit>("txtComune")->isEnabled());
        c<QCheckBox>("chkProvincia")->setChecked(true);
        QVERIFY(!c<QCheckBox>("chkComune")->isChecked());
        QVERIFY(!c<QLineEdit>("txtComune")->isEnabled());
        QVERIFY(c<QComboBox>("cmbProvincia")->isEnabled());
        // The same rule in the opposite direction.
        c<QCheckBox>("chkComune")->setChecked(true);
        QVERIFY(!c<QCheckBox>("chkProvincia")->isChecked());
    }

    void conferma_data()
    {
        QTest::addColumn<bool>("email");
        QTest::addColumn<QString>("provincia"); // "" none ticked
        QTest::addColumn<int>("selezionati");
        QTest::addColumn<int>("modalita");
        // Print takes all three customers, e-mail only Rossi and Verdi, who have an address. With
        // RM, print takes Bianchi and Verdi, and e-mail is left with Verdi alone. The last column
        // is 0 for print and 1 for e-mail.
        QTest::newRow("stampa, tutti") << false << "" << 3 << 0;
        QTest::newRow("e-mail, con indirizzo") << true << "" << 2 << 1;
        QTest::newRow("stampa, provincia RM") << false << "RM" << 2 << 0;
        QTest::newRow("e-mail, provincia RM") << true << "RM" << 1 << 1;
    }
    void conferma()
    {
        QFETCH(bool, email);
        QFETCH(QString, provincia);
        QFETCH(int, selezionati);
        QFETCH(int, modalita);
        if (email)
            QTest::mouseClick(c<QCheckBox>("chkEmail"), Qt::LeftButton);
        // The box is ticked before the province is chosen, as a user would have to do, since the
        // list is disabled until then.
        if (!provincia.isEmpty()) {
            c<QCheckBox>("chkProvincia")->setChecked(true);
            c<QComboBox>("cmbProvincia")->setCurrentText(provincia);
        }
        m_f->ok();
        QCOMPARE(m_a->messaggi.testi(), QStringList());
        QCOMPARE(righe(QStringLiteral("Flag")), selezionati);
        // The mode travels to the merge window as a session value; the command itself carries only
        // its key.
        QCOMPARE(mDittaInLinea::ValoriSessione(QStringLiteral("ModalitaInvio")).toInt(), modalita);
        QCOMPARE(m_comandi, QStringList{QStringLiteral("ElaboraDocumento")});
        // After the confirmation the window may be hidden or already destroyed, and both count as
        // closed. The first test keeps the second from using a null pointer.
        QVERIFY(!m_f->finestra() || !m_f->finestra()->isVisible());
    }

    void nessunCliente()
    {
        // An old selection is replaced by the empty one.
        m_a->InserisciRiga(QStringLiteral("ClientiSelezionati"),
                           {{QStringLiteral("IDRubrica"), m_a->id[0]}, {QStringLiteral("Flag"), true}});
        // None of the three customers meets this criterion, which is what leaves the new selection
        // empty.
        c<QCheckBox>("chkFatture")->setChecked(true);
        m_f->ok();
        QCOMPARE(m_a->messaggi.testi(), QStringList{QStringLiteral("Nessun Cliente selezionato!")});
        QCOMPARE(m_a->messaggi.ultima().stile, 48);
        QCOMPARE(m_a->messaggi.ultima().titolo, QStringLiteral("Comunicazione a Clienti"));
        QVERIFY(m_f->finestra() && m_f->finestra()->isVisible());
        // The card keeps its ticks, so the user can correct the criteria and try again.
        QVERIFY(c<QCheckBox>("chkFatture")->isChecked());
        // The old row is gone even though the confirmation failed: the selection is replaced first
        // and found empty afterwards.
        QCOMPARE(righe(), 0);
        QCOMPARE(m_comandi, QStringList());
    }

    void libreriaStampaVecchia()
    {
        int verifiche = 0;
        // Stands in for the real check: it fails when asked for PDF and passes otherwise, and it
        // counts its calls. The refusal below therefore shows that e-mail mode asks for PDF.
        MainModulo::Servizi().VerificaLibreriaStampa = [&](bool lPdf) {
            ++verifiche;
            return !lPdf;
        };
        // A selection from before, there to show that the check comes ahead of the writing. In
        // nessunCliente() a row like this one is lost; here it must survive.
        m_a->InserisciRiga(QStringLiteral("ClientiSelezionati"),
                           {{QStringLiteral("IDRubrica"), m_a->id[0]}, {QStringLiteral("Flag"), true}});
        QTest::mouseClick(c<QCheckBox>("chkEmail"), Qt::LeftButton);
        m_f->ok();
        QCOMPARE(verifiche, 1);
        QCOMPARE(righe(), 1); // nothing written
        QCOMPARE(m_comandi, QStringList());
        QVERIFY(m_f->finestra() && m_f->finestra()->isVisible());
    }

    void visualizzaElenco()
    {
        c<QCheckBox>("chkComune")->setChecked(true);
        c<QLineEdit>("txtComune")->setText(QStringLiteral("Milano"));
        // The link writes the selection from the card as it stands and then asks for the list.
        // Only Rossi has a branch in Milano, hence one row, and the window stays open because
        // nothing was confirmed.
        m_f->comando(QStringLiteral("#CMD:VisualizzaElenco"));
        QCOMPARE(righe(), 1);
        QCOMPARE(m_comandi, QStringList{QStringLiteral("ClientiSelezionati")});
        QVERIFY(m_f->finestra() && m_f->finestra()->isVisible());
    }

    void comuneInesistente()
    {
        c<QCheckBox>("chkComune")->setChecked(true);
        auto *comune = c<QLineEdit>("txtComune");
        // The apostrophe is deliberate: put unescaped into a query it would end the string and
        // give a database error in place of this message.
        comune->setText(QStringLiteral("L'Aquila"));
        // Setting the text from code does not emit this signal, which Qt sends when the user
        // leaves the field or presses Enter, so the test emits it.
        emit comune->editingFinished();
        QCOMPARE(m_a->messaggi.testi(), QStringList{QStringLiteral("Comune inesistente!")});
    }
};

PROVA_MAIN(TestFrmComunicazioneClienti)
} // namespace tst_frmcomunicazioneclienti

#include "tst_frmcomunicazioneclienti.moc"
