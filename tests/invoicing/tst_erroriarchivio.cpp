// The invoice editor telling why a save was refused: each refusal of the
// store reaches the message box with its own text (not one text for all), a
// failure of the database (another PC holding it) with its cause, over the
// window, and the card stays open with nothing written.
#include "support/FinestraFatturaDiProva.h"

#include "common/tqSistema.h"
#include "framework/tqExplorerBar.h"
#include "invoicing/ArchivioFattureEmesse.h"
#include "support/RaccoltaProve.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

namespace tst_erroriarchivio {

namespace af = ArchivioFattureEmesse;

class TestErroriArchivio : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void erroreDelSalvataggio_data();
    void erroreDelSalvataggio();

private:
    std::unique_ptr<FinestraFatturaDiProva> m_prova;
};

void TestErroriArchivio::init()
{
    m_prova = std::make_unique<FinestraFatturaDiProva>();
    m_prova->esegui(QStringLiteral("INSERT INTO SigleIva (Codice, Descrizione, Aliquota) VALUES ('22', 'Iva', ?)"),
                    {Currency::daUnita(22).comeVariant()});
    m_prova->esegui(QStringLiteral("INSERT INTO Rubrica (Codice, RagioneSociale, ChiaveRicerca) "
                                   "VALUES (1, 'Bianchi Srl', 'BIANCHI')"));
}

void TestErroriArchivio::cleanup()
{
    m_prova.reset();
}

namespace {

// What happens between opening the stored document and its OK.
enum Guasto {
    DocumentoEliminato, // another user deleted the document
    RigaEliminata,      // another user deleted the charge of its line
    NomeNonValido,      // the received file to keep has no plain name
    FileMancante,       // the received file to keep is not there
    AltroPc,            // another PC holds the company database's write lock
};

} // namespace

void TestErroriArchivio::erroreDelSalvataggio_data()
{
    QTest::addColumn<int>("guasto");
    QTest::addColumn<QString>("serie");
    QTest::addColumn<int>("sezionale");
    QTest::addColumn<QString>("messaggio"); // "%1": the received file as the card names it
    QTest::newRow("documento eliminato") << int(DocumentoEliminato) << "FatturaImmediata" << 0
                                         << af::MessaggioDocumentoEliminato;
    QTest::newRow("riga non più tra gli addebiti")
        << int(RigaEliminata) << "FatturaImmediata" << 0 << "La riga \"Consulenza\" non è più tra gli addebiti.";
    QTest::newRow("nome del file non valido")
        << int(NomeNonValido) << "FatturaImmediata3" << 6 << "Nome del file non valido: IT01..xml";
    QTest::newRow("file da conservare mancante")
        << int(FileMancante) << "FatturaImmediata3" << 6 << "il file \"%1\" non esiste";
    // A failure of the database: the store's first line, then its cause.
    QTest::newRow("archivio tenuto da un altro PC")
        << int(AltroPc) << "FatturaImmediata" << 0
        << "Errore durante l'elaborazione dei dati!\r\nErrore del database: archivio in uso da un altro utente: "
           "riprovare tra qualche istante";
}

void TestErroriArchivio::erroreDelSalvataggio()
{
    QFETCH(int, guasto);
    QFETCH(QString, serie);
    QFETCH(int, sezionale);
    QFETCH(QString, messaggio);
    // A stored document of customer 1 with one line of 100 at 22%.
    m_prova->esegui(
        QStringLiteral("INSERT INTO FattureEmesse (codRubrica, NumeroDocumento, DataDocumento, Sezionale, "
                       "SegnoMovimento, Imponibile, Iva, Importo) VALUES (1, 3, '2026-03-02', ?, 1, ?, ?, ?)"),
        {sezionale, Currency::daUnita(100).comeVariant(), Currency::daUnita(22).comeVariant(),
         Currency::daUnita(122).comeVariant()});
    const qint32 id = m_prova->valore(QStringLiteral("SELECT max(ID) FROM FattureEmesse")).toInt();
    m_prova->esegui(QStringLiteral("INSERT INTO ImportiDaFatturare (IDFatturaEmessa, codRubrica, RigaInFattura, "
                                   "Importo, AliquotaIva, CodSiglaIva, OrdineRighe, FlagElimina) "
                                   "VALUES (?, 1, 'Consulenza', ?, ?, '22', 1, 0)"),
                    {id, Currency::daUnita(100).comeVariant(), Currency::daUnita(22).comeVariant()});

    m_prova->serie(serie);
    FatturaRegistrata *w = m_prova->apri();
    QVERIFY(w && QTest::qWaitForWindowActive(w));
    QVERIFY(w->tqExplorerBar1()->PosizionaRecord(id));
    m_prova->comando(QStringLiteral("#CMD:Modifica"));
    QCOMPARE(w->tqExplorerBar1()->Visualizza(), tqFrame::Vista::SchedaInput);
    w->findChild<QCheckBox *>(QStringLiteral("chkModifica"))->setChecked(true);

    QTemporaryDir ricevute;
    QString fileRicevuto;
    sqlite3 *altroPc = nullptr;
    const auto chiudiAltroPc = qScopeGuard([&altroPc] { sqlite3_close(altroPc); });
    switch (guasto) {
    case DocumentoEliminato:
        m_prova->esegui(QStringLiteral("DELETE FROM FattureEmesse WHERE ID = ?"), {id});
        break;
    case RigaEliminata:
        m_prova->esegui(QStringLiteral("DELETE FROM ImportiDaFatturare"));
        break;
    case NomeNonValido:
        fileRicevuto = ricevute.filePath(QStringLiteral("IT01..xml"));
        break;
    case FileMancante:
        fileRicevuto = ricevute.filePath(QStringLiteral("IT01234567890_00001.xml"));
        break;
    case AltroPc:
        QCOMPARE(sqlite3_open(QFile::encodeName(m_prova->fileAzienda()).constData(), &altroPc), SQLITE_OK);
        QCOMPARE(sqlite3_exec(altroPc, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        break;
    }
    if (!fileRicevuto.isEmpty())
        w->Stato().cFileFatturaCollegata = fileRicevuto;
    const QString righe =
        m_prova->valore(QStringLiteral("SELECT group_concat(ID || RigaInFattura) FROM ImportiDaFatturare")).toString();
    m_prova->messaggi.azzera();
    // An integration document without its received invoice asks first.
    if (sezionale >= 6)
        m_prova->messaggi.rispondi({quint8(tqSistema::vbYes)});

    w->findChild<QAbstractButton *>(QStringLiteral("cmdButton0"))->click();

    QVERIFY(m_prova->messaggi.conteggio() >= 1);
    QCOMPARE(m_prova->messaggi.ultima().testo,
             messaggio.contains(QLatin1String("%1")) ? messaggio.arg(fileRicevuto) : messaggio);
    QCOMPARE(m_prova->messaggi.ultima().stile, int(tqSistema::vbExclamation));
    QCOMPARE(m_prova->messaggi.ultima().titolo, w->windowTitle());
    // The card stays open and nothing was written.
    QCOMPARE(w->tqExplorerBar1()->Visualizza(), tqFrame::Vista::SchedaInput);
    QCOMPARE(
        m_prova->valore(QStringLiteral("SELECT group_concat(ID || RigaInFattura) FROM ImportiDaFatturare")).toString(),
        righe);
    QCOMPARE(m_prova->valore(QStringLiteral("SELECT count(*) FROM FattureEmesseDettaglioIva")).toInt(), 0);
}

PROVA_MAIN(TestErroriArchivio)
} // namespace tst_erroriarchivio

#include "tst_erroriarchivio.moc"
