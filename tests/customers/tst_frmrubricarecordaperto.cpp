// The customer card shows, saves and deletes only the customer the user
// opened: after a card was left for the list and another row highlighted,
// the cards' links, keys and commands show no card and write nothing; on an
// open card a list moved behind it changes neither the customer deleted nor
// the one the next record follows.
#include "support/AziendaGruppi.h"
#include "support/ClienteDiProva.h"
#include "support/FinestraDiProva.h"
#include "support/FinestraRubricaDiProva.h"

#include "common/Connessione.h"
#include "common/Orologio.h"
#include "customers/frmRubrica.h"
#include "framework/tqExplorerBar.h"

#include <QLineEdit>
#include <QTableView>
#include <QtTest>

namespace tst_frmrubricarecordaperto {

class TestFrmRubricaRecordAperto : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void collegamentiDallElenco();
    void elencoSpostatoDietroLaScheda();

private:
    // Every row of the company's database, to compare.
    QStringList archivio() const;

    std::unique_ptr<AziendaGruppi> m_a;
    std::unique_ptr<FinestraDiProva<frmRubrica>> m_f;
    qint32 m_alfa = 0, m_beta = 0, m_gamma = 0;
};

void TestFrmRubricaRecordAperto::init()
{
    Orologio::Imposta([] { return QDateTime(QDate(2026, 12, 14), QTime(11, 0)); });
    m_a = std::make_unique<AziendaGruppi>();
    FinestraRubricaDiProva::PreparaCartelle(*m_a);
    m_alfa = m_a->cliente(1, QStringLiteral("ALFA SRL"), QVariant(), QStringLiteral("01234567897"));
    m_beta = m_a->cliente(2, QStringLiteral("BETA SPA"), QVariant(), QStringLiteral("12345678903"));
    m_gamma = m_a->cliente(3, QStringLiteral("GAMMA SNC"), QVariant(), QStringLiteral("07643520567"));
    for (const qint32 id : {m_alfa, m_beta, m_gamma})
        m_a->sede(id, 0, QStringLiteral("Via Roma 1"), QStringLiteral("00184"), QStringLiteral("Roma"),
                  QStringLiteral("RM"));
    ClienteDiProva righe(m_a->connessione());
    righe.persona(m_alfa, 0, QStringLiteral("ROSSI"), QStringLiteral("ANNA"), QString(),
                  QStringLiteral("anna@alfa.example.it"));
    m_f = std::make_unique<FinestraDiProva<frmRubrica>>(&m_a->messaggi);
}

void TestFrmRubricaRecordAperto::cleanup()
{
    m_f.reset();
    m_a.reset();
    Orologio::Imposta(nullptr);
}

QStringList TestFrmRubricaRecordAperto::archivio() const
{
    return AziendaDiProva::Contenuto(m_a->fileAzienda());
}

void TestFrmRubricaRecordAperto::collegamentiDallElenco()
{
    const QStringList prima = archivio();
    m_f->apri();
    tqExplorerBar *f = m_f->frame();
    m_f->apriRecord(m_alfa);
    m_f->annulla();
    QCOMPARE(f->Visualizza(), tqFrame::Vista::Elenco);
    QVERIFY(f->PosizionaRecord(m_beta));
    // Each card's link, the moves and the inner cards' words: no card shows.
    for (int n = 1; n <= 9; ++n) {
        m_f->comando(QStringLiteral("#CMD:Scheda%1").arg(n));
        QCOMPARE(f->Visualizza(), tqFrame::Vista::Elenco);
        QCOMPARE(f->IDRecord(), m_beta);
    }
    for (const char *link : {"#CMD:Successivo", "#CMD:Precedente", "#CMD:AggiungiScheda", "#CMD:ModificaScheda"}) {
        m_f->comando(QLatin1String(link));
        QCOMPARE(f->Visualizza(), tqFrame::Vista::Elenco);
        QCOMPARE(f->StatoSchedaInterna(), 0);
        QCOMPARE(f->IDRecord(), m_beta);
    }
    // What is typed for Beta into what the card still holds, and the card's
    // keys from the list: nothing is saved anywhere.
    m_f->controllo<QLineEdit>(QStringLiteral("txtDenominazione"))->setText(QStringLiteral("SCRITTO PER BETA"));
    m_f->controllo<QLineEdit>(QStringLiteral("txtEmail"))->setText(QStringLiteral("beta@example.it"));
    QTest::keyClick(f->Griglia(), Qt::Key_F10);
    // (The list's own Page Down moves its row: no card moves.)
    QTest::keyClick(f->Griglia(), Qt::Key_PageDown, Qt::ControlModifier);
    QCOMPARE(f->Visualizza(), tqFrame::Vista::Elenco);
    QCOMPARE(m_a->messaggi.testi(), QStringList());
    QCOMPARE(archivio(), prima);
    // Opening Beta shows Beta, nothing of Alfa.
    QVERIFY(f->PosizionaRecord(m_beta));
    m_f->comando(QStringLiteral("#CMD:Modifica"));
    QCOMPARE(f->IDRecord(), m_beta);
    QCOMPARE(m_f->controllo<QLineEdit>(QStringLiteral("txtDenominazione"))->text(), QStringLiteral("BETA SPA"));
}

void TestFrmRubricaRecordAperto::elencoSpostatoDietroLaScheda()
{
    const QStringList prima = archivio();
    m_f->apri();
    tqExplorerBar *f = m_f->frame();
    m_f->apriRecord(m_alfa);
    // The list's row moved behind the open card.
    QVERIFY(f->PosizionaRecord(m_gamma));
    // The delete asks about Alfa, the one on the card; No keeps everything.
    m_a->messaggi.rispondi({tqSistema::vbNo});
    m_f->comando(QStringLiteral("#CMD:Elimina"));
    QCOMPARE(m_a->messaggi.conteggio(), 1);
    QVERIFY2(m_a->messaggi.ultima().testo.contains(QLatin1String("ALFA SRL")),
             qPrintable(m_a->messaggi.ultima().testo));
    QVERIFY(!m_a->messaggi.ultima().testo.contains(QLatin1String("GAMMA")));
    QCOMPARE(f->Visualizza(), tqFrame::Vista::SchedaInput);
    QCOMPARE(archivio(), prima);
    m_a->messaggi.azzera();
    // Saved after the refused delete: Alfa, as any card of Alfa.
    m_f->controllo<QLineEdit>(QStringLiteral("txtDenominazione"))->setText(QStringLiteral("ALFA NUOVA SRL"));
    QVERIFY(f->PosizionaRecord(m_gamma));
    m_f->comando(QStringLiteral("#CMD:Scheda3"));
    QCOMPARE(f->SchedaInput(), quint8(2));
    m_f->ok();
    QCOMPARE(m_a->messaggi.testi(), QStringList());
    const auto nome = [this](qint32 id) {
        return m_a->connessione()->Valore(QStringLiteral("SELECT RagioneSociale FROM Rubrica WHERE ID = ?"), {id});
    };
    QCOMPARE(nome(m_alfa).toString(), QStringLiteral("ALFA NUOVA SRL"));
    QCOMPARE(nome(m_gamma).toString(), QStringLiteral("GAMMA SNC"));
    // The next record follows the one on the card, whatever the list's row.
    m_f->apriRecord(m_alfa);
    QVERIFY(f->PosizionaRecord(m_gamma));
    m_f->comando(QStringLiteral("#CMD:Successivo"));
    QCOMPARE(f->IDRecord(), m_beta);
}

PROVA_MAIN(TestFrmRubricaRecordAperto)
} // namespace tst_frmrubricarecordaperto

#include "tst_frmrubricarecordaperto.moc"
