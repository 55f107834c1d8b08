// The check list of the selected customers offscreen: its rows (a customer
// deleted since shows empty), the header's count, a tick stored at once and
// told to the host window the flag names, "Seleziona tutti" and
// "Deseleziona tutti", an empty selection, the single close button, and
// another user's selection left out.
#include "support/AziendaPosta.h"
#include "support/FinestraDiProva.h"

#include "framework/RegistroFinestreCaricate.h"
#include "mail/OspiteSelezionati.h"
#include "mail/SelezioneClienti.h"
#include "mail/frmClientiSelezionati2.h"
#include "shell/RegistroFinestre.h"
#include "support/RaccoltaProve.h"

#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

namespace tst_frmclientiselezionati2 {

namespace {

// A host window that records the counts it is told.
class Ospite : public QWidget, public OspiteSelezionati
{
public:
    // The object name is the only thing that tells the two hosts of spunte() apart.
    explicit Ospite(const QString &nome) { setObjectName(nome); }
    // Appends instead of keeping the last value, so a test can check the order of the calls and
    // also that none is missing or repeated.
    void VisualizzaSelezionati(qint32 nClienti) override { conteggi << nClienti; }
    QList<qint32> conteggi;
};

} // namespace

// init() and cleanup() run around every test and data row, so each starts from three customers and
// an empty selection. The window is given a pointer to the company's messages, so m_a has to
// outlive m_f.
class TestFrmClientiSelezionati2 : public QObject
{
    Q_OBJECT

    std::unique_ptr<AziendaPosta> m_a;
    std::unique_ptr<FinestraDiProva<frmClientiSelezionati2>> m_f;
    // Ids in order of insertion: Rossi, Bianchi, Verdi. The list is sorted by name, so an index
    // here is not a row of the list: m_id[0] is Rossi, who stands in row 1 when all three are
    // shown.
    QList<qint32> m_id;

    QTreeWidget *lista() const { return m_f->controllo<QTreeWidget>(QStringLiteral("lswClienti")); }
    QString intestazione() const { return m_f->frame()->EtichettaIntestazione()->text(); }
    // Counts the ticked rows of all users together, since the query has no condition on the user.
    // It reads the table and not the window, so it proves that a tick was stored.
    int flag() const
    {
        return m_a->valore(QStringLiteral("SELECT COUNT(*) FROM ClientiSelezionati WHERE Flag")).toInt();
    }

private slots:
    // Builds the window without opening it, so that each test can first write the selection that
    // the window will load.
    void init()
    {
        m_a = std::make_unique<AziendaPosta>();
        m_a->copiaPagine({QStringLiteral("mnuClientiSelezionati2.HTM")});
        // A braced list is evaluated from left to right, so the ids follow the order in which the
        // customers are written.
        m_id = {m_a->cliente({1, QStringLiteral("Rossi Mario"), QStringLiteral("rossi@example.it")}),
                m_a->cliente({2, QStringLiteral("Bianchi Srl"), QString()}),
                m_a->cliente({3, QStringLiteral("Verdi Spa"), QString()})};
        m_f = std::make_unique<FinestraDiProva<frmClientiSelezionati2>>(&m_a->messaggi);
    }
    void cleanup()
    {
        // The window goes before the company whose messages it points to. The flag and the two
        // registries outlive a single test, so they are put back here or the next test would
        // inherit them.
        m_f.reset();
        ClientiSelezionatiOspite::ImpostaEmailInterno(false);
        RegistroFinestreCaricate::Azzera();
        RegistroFinestre::Azzera();
        m_a.reset();
    }

    void righe()
    {
        SelezioneClienti::Archivio archivio(m_a->db());
        archivio.Seleziona({});
        // Unticking keeps the row: Rossi stays in the list, but the header no longer counts him.
        archivio.ImpostaFlag(m_id[0], false);
        // Only the address book row goes; the selection row of Verdi stays, still ticked. The
        // header therefore gives 2, Bianchi and the deleted customer.
        m_a->db()->Esegui(QStringLiteral("DELETE FROM Rubrica WHERE ID = ?"), {m_id[2]});
        m_f->apri();
        QCOMPARE(m_f->finestra()->windowTitle(), QStringLiteral("Clienti Selezionati"));
        QVERIFY(lista()->isVisible());
        // Column 0 holds the tick, so code and name are columns 1 and 2. The empty name sorts
        // first, which puts the deleted customer in row 0 and Rossi in row 2.
        QCOMPARE(m_f->righe(QStringLiteral("lswClienti"), {1, 2}),
                 (QStringList{QStringLiteral("|"), QStringLiteral("2|Bianchi Srl"), QStringLiteral("1|Rossi Mario")}));
        QCOMPARE(lista()->topLevelItem(0)->checkState(0), Qt::Checked);
        QCOMPARE(lista()->topLevelItem(2)->checkState(0), Qt::Unchecked);
        QCOMPARE(intestazione(), QStringLiteral("Numero clienti selezionati: 2"));
        QVERIFY(!m_f->frame()->ButtonOK()->isVisible());
        QCOMPARE(m_f->frame()->ButtonANNULLA()->text(), QStringLiteral("&Chiudi"));
    }

    // Each tick is stored at once and told to the host the flag names.
    void spunte_data()
    {
        QTest::addColumn<bool>("emailInterno");
        QTest::newRow("finestra di elaborazione") << false;
        QTest::newRow("e-mail interna") << true;
    }
    void spunte()
    {
        QFETCH(bool, emailInterno);
        // Both hosts are loaded in both runs, so it is the flag that decides who is told, not
        // which window happens to be there.
        Ospite elabora(QStringLiteral("frmElaboraDocumento")), email(QStringLiteral("frmEmailInterno"));
        RegistroFinestreCaricate::Carica(&elabora);
        RegistroFinestreCaricate::Carica(&email);
        ClientiSelezionatiOspite::ImpostaEmailInterno(emailInterno);
        SelezioneClienti::Archivio(m_a->db()).Seleziona({});
        m_f->apri();
        QCOMPARE(intestazione(), QStringLiteral("Numero clienti selezionati: 3"));

        lista()->topLevelItem(1)->setCheckState(0, Qt::Unchecked); // Rossi
        QCOMPARE(intestazione(), QStringLiteral("Numero clienti selezionati: 2"));
        // Checked with no confirmation in between: the tick alone has written the table.
        QCOMPARE(flag(), 2);
        QVERIFY(!m_a->valore(QStringLiteral("SELECT Flag FROM ClientiSelezionati WHERE IDRubrica = ?"), {m_id[0]})
                     .toBool());
        QTest::mouseClick(m_f->controllo<QPushButton>(QStringLiteral("lnkDeselezionaTutti")), Qt::LeftButton);
        QCOMPARE(flag(), 0);
        QCOMPARE(intestazione(), QStringLiteral("Numero clienti selezionati: 0"));
        QTest::mouseClick(m_f->controllo<QPushButton>(QStringLiteral("lnkSelezionaTutti")), Qt::LeftButton);
        QCOMPARE(flag(), 3);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(lista()->topLevelItem(i)->checkState(0), Qt::Checked);
        QTest::mouseClick(m_f->controllo<QPushButton>(QStringLiteral("lnkDeselezionaTutti")), Qt::LeftButton);
        QCOMPARE(flag(), 0);

        // One count for each action after the opening: 2 when Rossi is unticked, then 0, 3 and 0
        // from the three links. The 3 shown at the opening is not told, and a link that changes
        // three rows tells the host once.
        const QList<qint32> attesi{2, 0, 3, 0};
        QCOMPARE((emailInterno ? email : elabora).conteggi, attesi);
        QCOMPARE((emailInterno ? elabora : email).conteggi, QList<qint32>());
    }

    // Another user at another PC has every customer ticked: the list shows
    // only this user's rows, and its ticks and links change only them.
    void altroUtente()
    {
        // This selection belongs to another user and goes through another connection, yet it lies
        // in the same table, where it adds three ticked rows.
        SelezioneClienti::Archivio anna(m_a->altroPc(), QStringLiteral("anna@PC-SEGRETERIA"));
        anna.Seleziona({});
        // The e-mail criterion keeps only customers with an address, so this user gets one row
        // against the other's three.
        SelezioneClienti::Archivio(m_a->db()).Seleziona({.lEmail = true}); // Rossi
        m_f->apri();
        QCOMPARE(m_f->righe(QStringLiteral("lswClienti"), {1, 2}), QStringList{QStringLiteral("1|Rossi Mario")});
        QCOMPARE(intestazione(), QStringLiteral("Numero clienti selezionati: 1"));
        lista()->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
        QCOMPARE(intestazione(), QStringLiteral("Numero clienti selezionati: 0"));
        QTest::mouseClick(m_f->controllo<QPushButton>(QStringLiteral("lnkDeselezionaTutti")), Qt::LeftButton);
        // Had the link ignored the user, this would be 0. The first id is Bianchi because the
        // selection is read by name.
        QCOMPARE(anna.Selezionati(), 3);
        QCOMPARE(anna.ClientiSelezionati().first(), m_id[1]);
        QTest::mouseClick(m_f->controllo<QPushButton>(QStringLiteral("lnkSelezionaTutti")), Qt::LeftButton);
        QCOMPARE(intestazione(), QStringLiteral("Numero clienti selezionati: 1"));
        QCOMPARE(anna.Totale(), 3);
        // The three ticks of the other user plus the single one of this user.
        QCOMPARE(flag(), 4);
    }

    void selezioneVuota()
    {
        m_f->apri();
        QCOMPARE(lista()->topLevelItemCount(), 0);
        QCOMPARE(intestazione(), QStringLiteral("Numero clienti selezionati: 0"));
        // The link ticks rows that are already in the selection and adds none, so the table stays
        // empty although the company has three customers.
        QTest::mouseClick(m_f->controllo<QPushButton>(QStringLiteral("lnkSelezionaTutti")), Qt::LeftButton);
        QCOMPARE(intestazione(), QStringLiteral("Numero clienti selezionati: 0"));
        QCOMPARE(m_a->righe(QStringLiteral("ClientiSelezionati")), 0);
    }
};

PROVA_MAIN(TestFrmClientiSelezionati2)
} // namespace tst_frmclientiselezionati2

#include "tst_frmclientiselezionati2.moc"
