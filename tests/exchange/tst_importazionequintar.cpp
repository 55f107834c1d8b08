// The run of the MS-DOS sales program's import on DBF files written by
// shapelib in a temporary volume: the new company database in the place of
// the old one, nothing "_Velmorasti" left; a table that cannot be opened
// stops the run with the company as it was.
#include "support/AziendaDiProva.h"
#include "support/TabellaDbfDiProva.h"

#include "common/Errore.h"
#include "common/tqGestioneTabelle.h"
#include "database/ArchivioDatiStudio.h"
#include "database/mDittaInLinea.h"
#include "exchange/ImportazioneQuintar.h"
#include "exchange/TabellaDbf.h"
#include "support/RaccoltaProve.h"

#include <QCryptographicHash>
#include <QDir>
#include <QtTest>

namespace tst_importazionequintar {

namespace {

// The SHA-256 of the file's bytes, so that two calls around a run show a change of even one byte.
// A file that cannot be opened gives an empty array in place of a digest.
QByteArray Impronta(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                                       : QByteArray();
}

} // namespace

// Qt Test calls init before and cleanup after each test slot, so the tests share no data: a
// company and its volume are built anew for each one.
class TestImportazioneQuintar : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void esegui();
    void tabellaMancante();
    void rigaDatiStudio();

private:
    QString volume() const { return m_a->cartelle.radice() + QStringLiteral("volume/"); }
    // Sorted by name, so that two listings can be compared directly as lists.
    QStringList fileAzienda() const
    {
        return QDir(m_a->cartelle.azienda(AziendaDiProva::Azienda::Codice)).entryList(QDir::Files, QDir::Name);
    }
    std::unique_ptr<AziendaDiProva::Azienda> m_a;
};

void TestImportazioneQuintar::init()
{
    m_a = std::make_unique<AziendaDiProva::Azienda>();
    // The old customer has code 999, which the DBF files lack: if it is still there after the
    // import, the old database was not replaced.
    m_a->InserisciRiga(QStringLiteral("Rubrica"), {{QStringLiteral("Codice"), 999},
                                                   {QStringLiteral("RagioneSociale"), QStringLiteral("Vecchio")}});
    // Column names with their widths come first, then the rows. The file names mix upper and lower
    // case on purpose for the lookup: PRO0.DBF, cli0.dbf and Lic0.DBF.
    TabellaDbfDiProva::Scrivi(volume() + QStringLiteral("licenze/bas/PRO0.DBF"),
                              {{"CODPR1", 8}, {"CODPR2", 4}, {"DESCPR", 60}}, {{"GEST", "XP", "Gestionale"}});
    TabellaDbfDiProva::Scrivi(volume() + QStringLiteral("licenze/bas/cli0.dbf"),
                              {{"CODCLI", 6}, {"RAGSOC", 40}, {"ESATT", 30}},
                              {{"1", "Alfa Srl", "ROSSI MARIO"}, {"2", "Beta Snc", ""}});
    // This row ties the other two tables together: program GEST with XP, and customer 1.
    TabellaDbfDiProva::Scrivi(volume() + QStringLiteral("licenze/DAT/Lic0.DBF"),
                              {{"COPRO1", 8}, {"COPRO2", 4}, {"CLIENT", 6}}, {{"GEST", "XP", "1"}});
    // The company is closed while the wizard runs.
    tqGestioneTabelle::ChiudiDatabase(mDittaInLinea::ConnessioneAzienda);
}

void TestImportazioneQuintar::cleanup()
{
    m_a.reset();
}

void TestImportazioneQuintar::esegui()
{
    // The data folder is the one holding bas, with its final slash, although the subscriptions lie
    // beside it in DAT.
    QCOMPARE(ImportazioneQuintar::CartellaDati(volume()), volume() + QStringLiteral("licenze/bas/"));
    QStringList tabelle;
    const ImportazioneQuintar::Esito e = ImportazioneQuintar::Esegui(
        AziendaDiProva::Azienda::Codice, QStringLiteral("Studio"), volume(), [&](const QString &t) { tabelle << t; });
    QCOMPARE(tabelle, (QStringList{"Programmi", "Rubrica", "Abbonamenti"}));
    // One program, two customers and one subscription make 4.
    QCOMPARE(e.importate, 4);
    QCOMPARE(e.rifiutate, QStringList());
    QCOMPARE(fileAzienda().filter(QStringLiteral("_Velmorasti")), QStringList());
    const QString file = m_a->fileAzienda();
    // The inner SELECT sets the order by Codice, as group_concat promises none of its own. The old
    // name Vecchio must be missing from the result.
    QCOMPARE(AziendaDiProva::Leggi(file, QStringLiteral("SELECT group_concat(RagioneSociale, ';') FROM (SELECT "
                                                        "RagioneSociale FROM Rubrica ORDER BY Codice)"))
                 .toString(),
             QStringLiteral("Alfa Srl;Beta Snc"));
    // COPRO1 and COPRO2 are joined with a hyphen: GEST and XP give GEST-XP.
    QCOMPARE(AziendaDiProva::Leggi(file, QStringLiteral("SELECT codSiglaProgramma FROM Abbonamenti")).toString(),
             QStringLiteral("GEST-XP"));
    // The relations are in place: a person of no customer is refused.
    QCOMPARE(AziendaDiProva::Leggi(file, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger' "
                                                        "AND name LIKE 'relRubricaPersone%'"))
                 .toInt(),
             4);
}

void TestImportazioneQuintar::tabellaMancante()
{
    // The file was written as Lic0.DBF and is looked up as LIC0.DBF. The removal itself is
    // verified, because with the table still there the run would not fail.
    QVERIFY(QFile::remove(TabellaDbf::TrovaFile(volume() + QStringLiteral("licenze/DAT"), QStringLiteral("LIC0.DBF"))));
    // Both snapshots are taken while the company is closed and before the run starts.
    const QByteArray prima = Impronta(m_a->fileAzienda());
    const QStringList file = fileAzienda();
    try {
        (void)ImportazioneQuintar::Esegui(AziendaDiProva::Azienda::Codice, QStringLiteral("Studio"), volume());
        // Reached only when Esegui returns without throwing.
        QFAIL("l'importazione doveva fermarsi");
    } catch (const Errore &e) {
        QCOMPARE(e.Descrizione(), QStringLiteral("Errore nella lettura di LIC0, il file è danneggiato, l'importazione "
                                                 "dati non è completa!"));
    }
    // The digest shows that the database was not touched, the listing that no working file was
    // added or left behind.
    QCOMPARE(Impronta(m_a->fileAzienda()), prima);
    QCOMPARE(fileAzienda(), file);
}

void TestImportazioneQuintar::rigaDatiStudio()
{
    // The new database comes with its company row, the name a value of its
    // own (apostrophe and ampersand kept); a second insert adds none.
    (void)ImportazioneQuintar::Esegui(AziendaDiProva::Azienda::Codice, QStringLiteral("D'Amico & Figli"), volume());
    auto db = tqGestioneTabelle::Connessione::Apri(m_a->fileAzienda());
    // The four columns are joined into one value and checked at once. In SQL a single NULL among
    // them would make the whole result NULL, so this also proves that all four are filled.
    QCOMPARE(db->Valore(QStringLiteral("SELECT Sigla || '|' || Denominazione || '|' || DescrizioneDocumento || '|' || "
                                       "IntestazioneColonna1 FROM DatiStudio"))
                 .toString(),
             AziendaDiProva::Azienda::Codice + QStringLiteral("|D'Amico & Figli|Fattura|Oggetto della prestazione"));
    // The second call passes another name, yet the count must stay at 1.
    ArchivioDatiStudio(*db).AggiungiRigaImportazione(AziendaDiProva::Azienda::Codice, QStringLiteral("Studio"));
    QCOMPARE(db->Valore(QStringLiteral("SELECT COUNT(*) FROM DatiStudio")).toInt(), 1);
    db->Chiudi();
}

PROVA_MAIN(TestImportazioneQuintar)
} // namespace tst_importazionequintar

#include "tst_importazionequintar.moc"
