// The e-invoice road over a company database built by the schema engine:
// invoices of 5 lines (a 22 % service, a 10 % service, an N2.2 line at 0 %,
// two 22 % lines), each with a pension fund (4 % on the services, its own VAT
// row), a withholding of 20 %, payment by bank transfer with its IBAN, to 500
// customers with a seat and a recipient code.
//
// BM_Scrittura: writing alone, gathered records -> document bytes, against
// libxml2's xmlTextWriter writing the same documents (the same elements and
// values, taken from ours before the clock starts; the fixed prolog and the
// end written raw) in the same run; every pair of documents is compared byte
// for byte. Goal: ours at most 2 times the xmlTextWriter time.
//
// BM_Generazione: the whole road of every invoice without windows
// (GeneraFatturaElettronica: gathering with its writes in one transaction,
// checks, assembly, schema check, register name check, file), in one thread,
// on a company of 10,000 invoices in the machine's temporary folder (the
// disk) and in memory (/dev/shm), and on one of 100,000 in memory, of which
// 10,000 spread over the whole are generated (goal: the CPU per invoice less
// than 1.5 times that of the company of 10,000). Its floor, measured in the
// same run on the same invoices and folder, is made of the libraries alone
// (PavimentoGenerazione): the same rows read by statements prepared once,
// the same document written by xmlTextWriter, the gathering's writes
// committed once with the same synchronous setting, the file written whole
// and synced. Goal ("generation_<support>_<invoices>"): the road's CPU per
// invoice at most 3 times the floor's. BM_GenerazioneParti times the same
// road step by step. Every goal is told at the end in one line
// (support/Obiettivi.h): figure, floor, ratio, goal, met or missed; the
// invoices per CPU-second stay in the counters.
//
// VELMORASTI_BENCH_FATTURE gives another size for a quick look (the large
// company has 10 times as many).
//
// Measured on this machine (Release; 8 cores shared with other engineers'
// builds and tests: CPU figures move by up to half with their load).
//
// Before: writing 211 us of CPU per document against xmlTextWriter's 70
// (3.0 times). Whole road on the disk: 72 invoices per CPU-second (a company
// of 2,000), 119 with 500 stored and 83 with 1,000: the cost grew with the
// invoices stored. What took the time (perf, callgrind): the gathering, 88 %
// (11.6 million instructions per invoice): about 25 recordsets per invoice,
// each preparing its statement anew (20 % in SQLite's parser) and reading the
// shape of its tables once per column (17 %: a schema_version query and a
// lower-cased key each time); FattureEmesseDettaglioIva read five times and
// written twice per invoice, SigleIva up to eight times, the code tables of
// the checks seven times; full scans by invoice of FattureEmesseDettaglioIva,
// ImportiDaFatturare and RubricaSedi, and of FattureElettroniche for the
// file name (LOWER(NomeFile): no index could serve it). The schema check,
// 1.5 million instructions per document, half of them in libxml2's regular
// expressions of the string facets. In the kernel, per invoice, one write
// transaction (rollback journal created, synced, deleted) and one synced
// file: on this disk 0.2 to 0.9 ms of CPU by themselves (ext4 inode
// allocation and fsync), the floor that no change of ours moves.
//
// After (five runs, 10,000 generated in each case; the load of the others
// varied from quiet to heavy): writing 25 to 41 us per document against
// xmlTextWriter's 34 to 57 (0.72 to 0.75 times, every document the same
// bytes): met. Whole road in memory, 10,000 stored: 2,237 and 2,248
// invoices per CPU-second (445 to 447 us each) when the machine was quiet,
// 1,484 to 1,496 under load; 100,000 stored: 1,850 to 2,165 (462 to 540 us),
// 1,372 under load: met only while the others leave the machine quiet.
// Growth from 10,000 to 100,000 stored: 0.69 to 1.21 times: met. On the
// disk: 474 to 781 per CPU-second (1.3 to 2.1 ms each) against a floor of
// 223 to 467 us for the commit and the file alone, whose kernel work grows
// further as the files pile up in the folder: missed, the filesystem's cost.
// Per invoice on a quiet machine (the parts, on invoices generated once
// already, so their gathering writes nothing): gathering with the name check
// 152 us, schema check 114, file 37, composition 34, checks 8; the writes of
// a first generation add about 100 (journal). The gathering reads each table
// once per invoice by key (the VAT detail once, its e-invoice amounts kept
// in memory and only the changed rows written; SigleIva once; the code
// tables once per run while their file stays the same), recordsets take
// their statement and its column description from the connection's cache,
// and a valid document is validated as a stream (no tree) before the full
// check is asked for.
//
// Then, against the floor of the same run (10,000 in memory): 4.25, 4.37
// and 4.43 times (719 to 744 us against 165 to 172). What took the time
// (callgrind, 3.3 million instructions per invoice): the schema check 40 %
// (a stream parse and the validation, of which 0.6 million in libxml2's
// regular expressions of the string patterns, half of that looking up the
// Unicode blocks "IsBasicLatin" and "IsLatin-1Supplement" by their name at
// every character), the SdI checks 25 % (a second parse of the same bytes,
// into a tree, 0.5 million), the gathering 23 %, the composition 9 %.
// Now the document is parsed once, into the tree that the schema check
// validates (xmlSchemaValidateDoc, the context kept with the compiled schema
// for the run) and the SdI checks read; the schema is compiled with its
// Latin blocks written as the same ranges of code points (the same texts
// accepted, a third of the time). 2.5 million instructions per invoice (the
// gathering 0.74, the validation 0.54, the parse 0.51 with its free 0.12,
// the composition 0.30, the SdI checks 0.18): 3.45 to 3.64 times (625 to
// 642 us against 174 to 181) while other builds ran: still missed. What is
// left is the gathering's recordsets (their cells and values, in the common
// recordset) and libxml2's own validation and tree.
//
// Then (callgrind on 300 invoices, the road alone, the schemas' compilation
// once per run apart): 2.54 million instructions per invoice. A recordset
// opened again asked the schema version of its tables before its statement
// (a second statement, 23,000 instructions per invoice) and made its shared
// texts' store (400 bytes a column, zeroed, a large allocation that made
// malloc gather its free lists) for snapshots of one row; the validation
// spent 0.28 million in the regular expressions of the Latin patterns
// counted "{1,n}", each character run through libxml2's counters; the parse
// made a node of every line break between elements (half the nodes, each
// then freed, walked by the checks); the SdI checks read every path anew and
// copied every text. Now a recordset runs its own statement alone (a schema
// changed meanwhile makes SQLite prepare it again on its first step, which
// is already seen) and keeps texts from its second row; a document whose
// text lies within Basic Latin or Latin-1 is found sound by a copy of the
// schema in which those patterns are length facets (any other document, and
// any fault, goes to the schema as shipped: the same faults told); the
// generated document is parsed without the white space between elements
// (parsed again whole when a fault is found); the checks read texts in
// place. 2.02 million instructions per invoice (-20 %): the gathering 0.61,
// the validation 0.38 (and 0.03 to look at the text's characters), the
// parse 0.41 with its free 0.06, the composition 0.30, the SdI checks 0.12.
// Against the floor of the same run, three rounds each, the same machine
// under other builds: before 3.57, 3.42 and 3.21 times; after 3.26, 3.05 and
// 3.11 (607 to 901 us against 186 to 290): closer, still missed while the
// machine is loaded. What is left is spread: SQLite's own steps (0.22),
// malloc and free across Qt's texts and libxml2's nodes, the composition's
// texts.
//
// Then on the disk (generation_disk_10000), three rounds: 3.94, 3.88 and
// 4.06 times (1,937 to 2,491 us against 477 to 633). In the kernel, per
// invoice (strace over 200): the road 63 calls, the floor 23. The road ran
// two transactions: the gathering's, whose writes (the e-invoice taxables,
// changed by a first generation) were journaled (the journal made, synced
// twice with its folder, the database synced, the journal deleted), and a
// second one without writes, begun again only to hold the lock while the
// file lay in the folder under its temporary name (the folder's tidying
// takes such a copy for a killed writer's); three looks at /etc/localtime
// (the clock, and two dates of the invoice read through a local time); the
// file synced whole with its times, renamed, its folder synced. The floor's
// UPDATEs wrote back the values the road had written, which SQLite leaves
// unwritten: it committed nothing, no journal, no sync but the file's; and
// QSaveFile (an unnamed file linked into place) left the folder unsynced,
// the file's name not yet lasting. Now the road holds one transaction from
// the gathering to the file (the same lock, the second begin and commit
// gone: 9 lock calls and 4 stats fewer), reads a stored date as its day (2
// zone looks fewer; the clock's is left, and so is the stat of the code
// tables, which tells a change made by anyone), and syncs the file's data
// without its times: 48 calls. The floor does the work the road must: its
// writes go over the rows as the road found them (the taxables put back
// outside its clock) and its folder is synced after the file: 51 calls,
// the road's syncs (5 fdatasync and 1 fsync). The road, interleaved with
// the old one: 2,067, 1,819 and 1,646 us against 2,491, 2,128 and 1,937
// (-15 to -17 %). The floor: 477 to 633 us as it was; 324 to 523 with the
// folder sync alone, the machine quieter (the road then 1,296 to 1,592:
// 3.04 to 4.01 times, still missed); 898 to 1,311 with its writes made as
// well. Ratio now 1.58, 1.92 and 1.83 (met); in memory 2.71, 2.97 and 2.23
// against 3.40, 2.88 and 2.74 before (its floor commits the same writes).
//
// Then the marks of the files (ScrittureInCorso: the print of an e-invoice
// on disk before the e-invoice) took the road over its goal in memory again.
// Per invoice (strace between the counters, and the counters printed at the
// end, which agree): 70 system calls and 9 syncs (4 fsync, 5 fdatasync); the
// mark made its folder every time (mkdir, chmod, two folder syncs) and took
// it away after (rmdir), wrote a temporary mark and renamed it, and hashed
// the file with Qt's SHA-256: 129 to 177 us of CPU for the mark alone. Now
// the marks' folder is made once and kept, the mark is written in place
// (its bytes synced, then one sync of its folder for its name): 61 calls and
// 8 syncs (2 fsync, 6 fdatasync), the mark 96 to 118 us. The benchmark now
// sets the file-creation mask as the program does at its start: 59 calls,
// two fchmod fewer that the program never made. The print hashed by
// libcrypto: the mark 46 to 74 us. What is left per invoice is the mark's
// two syncs, the file's two (its bytes, its folder) and the commit's four
// (the journal twice, its folder, the database): each one keeps a mark on
// disk before its file, or the file and its row together; the journal's
// fchown is SQLite's own, made only when running as root. Six rounds of the
// road before and after, interleaved, on the machine shared with other
// engineers' builds (the floor itself moved from 188 to 326 us): in memory
// with 10,000 stored 1.73 to 3.03 times (median 2.30; CPU 520 to 776 us an
// invoice, median 612) against 2.44 to 6.67 (median 3.08; 610 to 1,376 us,
// median 785); with 100,000 stored 2.05 to 3.14 (median 2.55) against 2.57
// to 3.43 (median 3.15); on the disk 1.74 to 2.24 (median 1.94) against 2.17
// to 3.58 (median 2.46).
#include "common/Connessione.h"
#include "common/Currency.h"
#include "common/IstruzioniPreparate.h"
#include "common/Percorsi.h"
#include "common/Transazione.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqSistema.h"
#include "database/mDittaInLinea.h"
#include "database/mStruttureMDB.h"
#include "sdi/CodiciFE.h"
#include "sdi/ControlliFE.h"
#include "sdi/FileCartelleFE.h"
#include "sdi/GenerazioneFE.h"
#include "sdi/RaccoltaDatiFE.h"
#include "sdi/SchemaFE.h"
#include "sdi/ScrittureInCorso.h"
#include "shell/Avvio.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "support/ChiamateSistema.h"
#include "support/Obiettivi.h"
#include "support/SoloLibrerie.h"

#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>
#include <sqlite3.h>

#include <libxml/xmlreader.h>
#include <libxml/xmlwriter.h>

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace tg = tqGestioneTabelle;
using namespace mFatturaElettronica;

namespace {

// The invoices of the company; VELMORASTI_BENCH_FATTURE gives another number.
int Fatture()
{
    static const int n = qEnvironmentVariableIsSet("VELMORASTI_BENCH_FATTURE")
                             ? qEnvironmentVariableIntValue("VELMORASTI_BENCH_FATTURE")
                             : 10000;
    return n;
}
constexpr int Clienti = 500;
constexpr double ObiettivoGenerazione = 3.0;
constexpr double ObiettivoCrescita = 1.5;
constexpr double ObiettivoScrittura = 2.0;
const QString CodiceAzienda = QStringLiteral("0001");
const QString CodiceFiscaleAzienda = QStringLiteral("01234567890");

// CPU seconds of the whole process (every thread).
double SecondiCpu()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + t.tv_nsec / 1e9;
}

QVariant v(Currency c)
{
    return c.comeVariant();
}

Currency euro(qint64 centesimi)
{
    return Currency::daGrezzo(centesimi * 100);
}

// "00001".."07PS" style send progressive: 5 base-36 characters.
QString Progressivo(int n)
{
    return QString::number(n, 36).toUpper().rightJustified(5, QLatin1Char('0'));
}

// ---- The company ----

// The indexes the road's reads go by, made here with plain SQL when the
// schema engine has not made them (each only when no index of the table
// starts with its column), so that the road is measured as it will run. To
// be removed once the engine makes them all (it makes them already in the
// tree this was measured on).
void CreaIndiciMancanti(tg::Connessione &c)
{
    static const char *const indici[][2] = {
        {"FattureEmesseDettaglioIva", "IDFatturaEmessa"},
        {"AltriDatiGestionali", "IDFatturaEmessa"},
        {"DatiSupplementari", "IDFatturaEmessa"},
        {"ImportiDaFatturare", "IDFatturaEmessa"},
        {"ImportiDaFatturare", "codRubrica"},
        {"FattureEmesse", "codRubrica"},
        {"FattureElettroniche", "IDFatturaEmessa"},
        {"RubricaSedi", "IDRubrica"},
        {"RubricaPersone", "IDRubrica"},
        // Beyond the first list asked of the engine: the lines' management
        // data by line, the attachments by e-invoice, the register by file name.
        {"AltriDatiGestionali", "IDImportoDaFatturare"},
        {"CatalogoAllegati", "IDFatturaElettronica"},
        {"FattureElettroniche", "NomeFile"},
    };
    for (const auto &[tabella, campo] : indici) {
        const QString t = QString::fromLatin1(tabella), f = QString::fromLatin1(campo);
        const bool presente =
            c.Valore(QStringLiteral("SELECT count(*) FROM pragma_index_list(?1) AS l WHERE (SELECT name FROM "
                                    "pragma_index_info(l.name) WHERE seqno = 0) = ?2 COLLATE NOCASE"),
                     {t, f})
                .toLongLong() > 0;
        if (!presente)
            c.Esegui(QStringLiteral("CREATE INDEX \"bench_%1_%2\" ON \"%1\" (\"%2\")").arg(t, f));
    }
}

// Where a company is kept.
enum class Supporto { Disco, Memoria };

const char *NomeSupporto(Supporto s)
{
    return s == Supporto::Disco ? "disk" : "memory";
}

// A data folder with one company in line, of the given number of invoices:
// its e-invoice and billing data, the VAT codes, the customers and the
// invoices with their e-invoice rows. The program folder is the build's bin/
// (code tables and schemas).
struct AziendaFatture
{
    std::unique_ptr<QTemporaryDir> dir;
    std::vector<qint32> elettroniche;
    Supporto supporto;
    int fatture;
    double secondiCostruzione = 0;

    AziendaFatture(Supporto s, int nFatture) : supporto(s), fatture(nFatture)
    {
        QElapsedTimer tempo;
        tempo.start();
        dir = s == Supporto::Memoria && QDir(QStringLiteral("/dev/shm")).exists()
                  ? std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/bench_fatturapa-XXXXXX"))
                  : std::make_unique<QTemporaryDir>();
        if (!dir->isValid())
            throw std::runtime_error("cartella");
        const QString ditte = dir->path() + QStringLiteral("/DIT/");
        const QString azienda = ditte + CodiceAzienda + QLatin1Char('/');
        QDir().mkpath(azienda + QStringLiteral("FatturePA"));
        QDir().mkpath(azienda + QStringLiteral("Allegati"));
        QDir().mkpath(dir->path() + QStringLiteral("/temp"));
        tg::Percorso(tg::PercorsoProgramma, QStringLiteral(VELMORASTI_BINARY_DIR "/bin/"));
        tg::Percorso(tg::PercorsoTemporaneo, dir->path() + QStringLiteral("/temp/"));
        tg::Percorso(tg::PercorsoDitte, ditte);
        tg::Percorso(tg::PercorsoAzienda, azienda);
        tg::Percorso(tg::PercorsoFatturePA, azienda + QStringLiteral("FatturePA/"));
        tg::Percorso(tg::PercorsoAllegati, azienda + QStringLiteral("Allegati/"));
        if (!tg::ApriDatabase(tg::PercorsoProgramma, QStringLiteral("Tabelle"), QStringLiteral("dbTabelle")))
            throw std::runtime_error("Tabelle.db");
        if (!mStruttureMDB::StrutturaAzienda(CodiceAzienda, QStringLiteral("Velmorasti"), true))
            throw std::runtime_error("struttura");
        if (!tg::ApriDatabase(tg::PercorsoAzienda, QStringLiteral("Velmorasti"), mDittaInLinea::ConnessioneAzienda))
            throw std::runtime_error("apertura");
        auto c = tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda);
        CreaIndiciMancanti(*c);
        c->IniziaTransazione();
        c->Esegui(
            QStringLiteral(
                "INSERT INTO DatiStudio (Sigla, Denominazione, TipoRA, AlqRA, TipoAR, AlqAR, CausalePagamentoAR, "
                "TipoCassa1, AlqCassa1, AssoggettamentoRA1, CodSiglaIvaCassa1, TipoCassa2, AlqCassa2, Coda, Coda2, "
                "Coda3) VALUES ('S1', 'Studio Esempio S.r.l.', 'A', ?, '', 0, '', 'TC22', ?, 1, '22', '', 0, '/A', "
                "'/B', "
                "'NC')"),
            {v(Currency::daUnita(20)), v(Currency::daUnita(4))});
        c->Esegui(QStringLiteral(
                      "INSERT INTO DatiFatturaElettronica (IdPaese, IdCodice, CodiceFiscale, Nome, Cognome, Titolo, "
                      "Indirizzo, NumeroCivico, Cap, Comune, Provincia, Nazione, REAUfficio, REANumero, "
                      "REACapitaleSociale, REASocioUnico, REAStatoLiquidazione, RegimeFiscale, Telefono, Fax, Email, "
                      "TXIdPaese, TXIdCodice, TXTelefono, TXEmail) VALUES ('IT', ?, ?, '', '', '', 'Via Verdi', '10', "
                      "'00100', 'Roma', 'RM', 'IT', 'RM', '123456', ?, 0, 0, 'RF01', '061234567', '', "
                      "'info@studioesempio.it', '', '', '', '')"),
                  {CodiceFiscaleAzienda, CodiceFiscaleAzienda, v(Currency::daUnita(10000))});
        c->Esegui(QStringLiteral("INSERT INTO SigleIva (Codice, Descrizione, Aliquota, AswTipoEsenzione, NuovaNatura) "
                                 "VALUES ('22', 'Iva 22%', ?, '', ''), ('10', 'Iva 10%', ?, '', ''), "
                                 "('N22', 'Non soggetta art. 7', 0, '', 'N2.2')"),
                  {v(Currency::daUnita(22)), v(Currency::daUnita(10))});
        std::vector<qint64> codici;
        for (int k = 0; k < Clienti; ++k) {
            const qint64 codice = 100 + k;
            codici.push_back(codice);
            c->Esegui(QStringLiteral("INSERT INTO Rubrica (Codice, RagioneSociale, TitoloCortesia, PartitaIva, "
                                     "CodiceFiscale, ChiaveRicerca, FEModalita, FEDestinatario, StatoEstero) "
                                     "VALUES (?, ?, 'Spett.le', ?, ?, ?, 3, ?, '')"),
                      {codice, QStringLiteral("Cliente %1 Servizi & Consulenze S.r.l.").arg(k),
                       QStringLiteral("0%1").arg(2234567000 + k), QStringLiteral("0%1").arg(2234567000 + k),
                       QStringLiteral("CLIENTE %1").arg(k), QStringLiteral("ABC%1").arg(1000 + k)});
            const qint64 idRubrica = c->Valore(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
            c->Esegui(QStringLiteral("INSERT INTO RubricaSedi (IDRubrica, TipoSede, Indirizzo, CAP, Comune, Provincia, "
                                     "Nazione) VALUES (?, 0, ?, '20100', 'Milano', 'MI', 'IT')"),
                      {idRubrica, QStringLiteral("Via Milano, %1").arg(k + 1)});
        }
        // Lines: amount, VAT code, rate. The services (not N2.2) bear the fund.
        struct Riga
        {
            qint64 centesimi;
            const char *sigla;
            int aliquota;
        };
        const Riga righe[5] = {
            {50000, "22", 22}, {20000, "10", 10}, {3000, "N22", 0}, {15000, "22", 22}, {12550, "22", 22}};
        for (int f = 0; f < fatture; ++f) {
            const qint64 codice = codici[f % Clienti];
            // Taxable per code; fund 4 % on the services, VAT 22 % on it;
            // withholding 20 % of services + fund.
            const Currency i22 = euro(50000 + 15000 + 12550), i10 = euro(20000), n22 = euro(3000);
            const Currency servizi = i22 + i10;
            const Currency cassa = servizi.percentuale(Currency::daUnita(4)).arrotondato(2);
            const Currency iva22 = i22.percentuale(Currency::daUnita(22)).arrotondato(2);
            const Currency iva10 = i10.percentuale(Currency::daUnita(10)).arrotondato(2);
            const Currency ivaCassa = cassa.percentuale(Currency::daUnita(22)).arrotondato(2);
            const Currency iva = iva22 + iva10 + ivaCassa;
            const Currency ritenuta = (servizi + cassa).percentuale(Currency::daUnita(20)).arrotondato(2);
            const Currency importo = servizi + n22 + cassa + iva - ritenuta;
            c->Esegui(QStringLiteral("INSERT INTO FattureEmesse (codRubrica, NumeroDocumento, DataDocumento, Importo, "
                                     "CodiceIncasso, PartitaChiusa, Iva, TotaleAltriAddebiti, Cassa1, Cassa2, "
                                     "ImponibileCassa1, ImponibileCassa2, RitenutaAcconto, AltraRitenuta, "
                                     "ImportoScontoCassa, SegnoMovimento, Sezionale) VALUES (?, ?, '2026-03-15', ?, "
                                     "'', 0, ?, 0, ?, 0, ?, 0, ?, 0, 0, 1, 0)"),
                      {codice, f + 1, v(importo), v(iva), v(cassa), v(servizi), v(ritenuta)});
            const qint32 id = qint32(c->Valore(QStringLiteral("SELECT last_insert_rowid()")).toLongLong());
            for (int r = 0; r < 5; ++r)
                c->Esegui(
                    QStringLiteral("INSERT INTO ImportiDaFatturare (IDFatturaEmessa, IDFatturaProForma, codRubrica, "
                                   "codSiglaPrestazione, CodSiglaIva, CodPianoDeiConti, RigaInFattura, Importo, "
                                   "AliquotaIva, TipoAddebito, RichiestaQuantita, Quantita, ImportoUnitario, "
                                   "OrdineRighe) VALUES (?, 0, ?, 'CONS', ?, 'R01', ?, ?, ?, 0, ?, ?, ?, ?)"),
                    {id, codice, QString::fromLatin1(righe[r].sigla),
                     QStringLiteral("Consulenza n. %1 del mese di marzo, riga %2: analisi e relazione")
                         .arg(f)
                         .arg(r + 1),
                     v(euro(righe[r].centesimi)), v(Currency::daUnita(righe[r].aliquota)), r == 4,
                     v(Currency::daUnita(r == 4 ? 2 : 1)),
                     v(r == 4 ? euro(righe[r].centesimi / 2) : euro(righe[r].centesimi)), r + 1});
            const QString dettaglio = QStringLiteral(
                "INSERT INTO FattureEmesseDettaglioIva (IDFatturaEmessa, CodSiglaIva, CodPianoDeiConti, Imponibile, "
                "AliquotaIva, Iva, Assoggettamento, ImponibileElettronica) VALUES (?, ?, 'R01', ?, ?, ?, ?, 0)");
            c->Esegui(dettaglio, {id, QStringLiteral("22"), v(i22), v(Currency::daUnita(22)), v(iva22),
                                  QStringLiteral("Totale importi")});
            c->Esegui(dettaglio, {id, QStringLiteral("10"), v(i10), v(Currency::daUnita(10)), v(iva10),
                                  QStringLiteral("Totale importi")});
            c->Esegui(dettaglio, {id, QStringLiteral("N22"), v(n22), v(Currency()), v(Currency()),
                                  QStringLiteral("Totale importi")});
            c->Esegui(dettaglio, {id, QStringLiteral("22"), v(cassa), v(Currency::daUnita(22)), v(ivaCassa),
                                  QStringLiteral("Cassa previdenza")});
            c->Esegui(
                QStringLiteral(
                    "INSERT INTO FattureElettroniche (IDFatturaEmessa, NomeFile, TipoDocumento, ProgressivoInvio, "
                    "DataCreazione, CodRubrica, NumeroDocumento, CodaDocumento, DataDocumento, Importo, "
                    "BolloAssolto, BolloImporto, SAL, PagamentoCondizioni, PagamentoModalita, "
                    "PagamentoDataScadenza, PagamentoUfficioPostale, PagamentoIstituto, PagamentoIBAN, "
                    "PagamentoBIC, CausaleDocumento, EsigibilitaIva, NomeFileZip, DaInviare, Zippato, NuovaPA) "
                    "VALUES (?, ?, 0, ?, '2026-03-15', ?, ?, '/A', '2026-03-15', ?, 0, 0, 0, 'TP02', 'MP05', "
                    "'2026-04-14', '', 'Banca di Prova', 'IT60X0542811101000000123456', '', "
                    "'Prestazioni professionali di marzo', 0, '', 1, 0, 0)"),
                {id, QStringLiteral("IT%1_%2.xml").arg(CodiceFiscaleAzienda, Progressivo(f + 1)), Progressivo(f + 1),
                 codice, f + 1, v(importo)});
            elettroniche.push_back(qint32(c->Valore(QStringLiteral("SELECT last_insert_rowid()")).toLongLong()));
        }
        c->ConfermaTransazione();

        mDittaInLinea::DatiAziendaInLinea d;
        mDittaInLinea::AggiornaDatiAzienda(d, QStringLiteral("Studio Esempio S.r.l."));
        // No window: a message would be a fault of the data, counted.
        tqSistema::ImpostaRisponditoreMessaggi([this](const tqSistema::RichiestaMessaggio &m) -> quint8 {
            ++messaggi;
            if (primoMessaggio.isEmpty())
                primoMessaggio = m.testo;
            return 1;
        });
        secondiCostruzione = tempo.nsecsElapsed() / 1e9;
    }
    ~AziendaFatture()
    {
        tqSistema::ImpostaRisponditoreMessaggi({});
        tg::ChiudiDatabase(mDittaInLinea::ConnessioneAzienda);
        tg::ChiudiDatabase(QStringLiteral("dbTabelle"));
    }
    AziendaFatture(const AziendaFatture &) = delete;
    AziendaFatture &operator=(const AziendaFatture &) = delete;
    std::shared_ptr<tg::Connessione> db() const { return tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda); }
    QString cartellaFile() const { return tg::Percorso(tg::PercorsoFatturePA, QString()); }
    // The e-invoices generated by the road: all of them, or 10,000 spread
    // over a larger company (every n-th).
    std::vector<qint32> daGenerare(int quante) const
    {
        if (int(elettroniche.size()) <= quante)
            return elettroniche;
        std::vector<qint32> scelte;
        const double passo = double(elettroniche.size()) / quante;
        for (int i = 0; i < quante; ++i)
            scelte.push_back(elettroniche[size_t(i * passo)]);
        return scelte;
    }

    int messaggi = 0;
    QString primoMessaggio;
};

// One company at a time (the company in line is one named connection): a
// request for another closes the one open.
std::unique_ptr<AziendaFatture> &AziendaAperta()
{
    static std::unique_ptr<AziendaFatture> a;
    return a;
}

AziendaFatture &Azienda(Supporto s, int fatture)
{
    std::unique_ptr<AziendaFatture> &a = AziendaAperta();
    if (!a || a->supporto != s || a->fatture != fatture) {
        a.reset();
        a = std::make_unique<AziendaFatture>(s, fatture);
    }
    return *a;
}

// ---- The same documents through xmlTextWriter ----

// A document as a list of writer calls: one per line of ours below the root
// (start tag with its attributes, data element with its value, end tag),
// between the prolog (declaration and root start tag) and the end, which are
// written as they are.
struct Evento
{
    enum Tipo : quint8 { Apri, Elemento, Chiudi } tipo;
    int nome; // index into Nomi()
    std::string valore;
    std::vector<std::pair<std::string, std::string>> attributi;
};

struct Documento
{
    std::string prologo;
    std::vector<Evento> eventi;
    std::string fine;
};

std::vector<std::string> &Nomi()
{
    static std::vector<std::string> n;
    return n;
}

int Nome(const char *nome)
{
    static std::unordered_map<std::string, int> indici;
    auto [it, nuovo] = indici.emplace(nome, int(Nomi().size()));
    if (nuovo)
        Nomi().emplace_back(nome);
    return it->second;
}

Documento Eventi(const QByteArray &documento)
{
    Documento doc;
    const QByteArray radice = "<p:FatturaElettronica";
    const qsizetype inizio = documento.indexOf(radice);
    const qsizetype dopoRadice = documento.indexOf(">\r\n", inizio);
    const qsizetype fine = documento.lastIndexOf("</p:FatturaElettronica>");
    if (inizio < 0 || dopoRadice < 0 || fine < 0)
        throw std::runtime_error("documento senza radice");
    doc.prologo = documento.left(dopoRadice + 3).toStdString();
    doc.fine = documento.mid(fine).toStdString();

    std::vector<Evento> &eventi = doc.eventi;
    xmlTextReaderPtr r = xmlReaderForMemory(documento.constData(), int(documento.size()), nullptr, "UTF-8",
                                            XML_PARSE_NONET | XML_PARSE_NOBLANKS);
    if (r == nullptr)
        throw std::runtime_error("lettura");
    std::vector<bool> conValore; // per open element: its text was written with it
    std::optional<Evento> sospeso;
    const auto liberaSospeso = [&] {
        if (sospeso) {
            eventi.push_back(std::move(*sospeso));
            sospeso.reset();
        }
    };
    while (xmlTextReaderRead(r) == 1) {
        const int tipo = xmlTextReaderNodeType(r);
        const bool sottoRadice = xmlTextReaderDepth(r) > 0;
        if (tipo == XML_READER_TYPE_ELEMENT && sottoRadice) {
            liberaSospeso();
            Evento e{Evento::Apri, Nome(reinterpret_cast<const char *>(xmlTextReaderConstName(r))), {}, {}};
            while (xmlTextReaderMoveToNextAttribute(r) == 1)
                e.attributi.emplace_back(reinterpret_cast<const char *>(xmlTextReaderConstName(r)),
                                         reinterpret_cast<const char *>(xmlTextReaderConstValue(r)));
            xmlTextReaderMoveToElement(r);
            const bool vuoto = xmlTextReaderIsEmptyElement(r);
            sospeso = std::move(e);
            if (vuoto) {
                liberaSospeso();
                eventi.push_back({Evento::Chiudi, eventi.back().nome, {}, {}});
            } else {
                conValore.push_back(false);
            }
        } else if (tipo == XML_READER_TYPE_TEXT && sospeso) {
            sospeso->tipo = Evento::Elemento;
            sospeso->valore = reinterpret_cast<const char *>(xmlTextReaderConstValue(r));
            liberaSospeso();
            conValore.back() = true;
        } else if (tipo == XML_READER_TYPE_END_ELEMENT && sottoRadice) {
            const bool valore = conValore.back();
            conValore.pop_back();
            if (!valore) {
                liberaSospeso();
                eventi.push_back(
                    {Evento::Chiudi, Nome(reinterpret_cast<const char *>(xmlTextReaderConstName(r))), {}, {}});
            }
        }
    }
    xmlFreeTextReader(r);
    liberaSospeso();
    return doc;
}

// The document of those calls, with our line ends, as bytes.
QByteArray ScriviConXmlTextWriter(const Documento &d)
{
    static const xmlChar *const fineRiga = reinterpret_cast<const xmlChar *>("\r\n");
    xmlBufferPtr buffer = xmlBufferCreate();
    xmlTextWriterPtr w = xmlNewTextWriterMemory(buffer, 0);
    xmlTextWriterWriteRaw(w, reinterpret_cast<const xmlChar *>(d.prologo.c_str()));
    const auto nome = [](int n) { return reinterpret_cast<const xmlChar *>(Nomi()[size_t(n)].c_str()); };
    for (const Evento &e : d.eventi) {
        switch (e.tipo) {
        case Evento::Apri:
            xmlTextWriterStartElement(w, nome(e.nome));
            for (const auto &[a, valore] : e.attributi)
                xmlTextWriterWriteAttribute(w, reinterpret_cast<const xmlChar *>(a.c_str()),
                                            reinterpret_cast<const xmlChar *>(valore.c_str()));
            xmlTextWriterWriteRaw(w, fineRiga);
            break;
        case Evento::Elemento:
            xmlTextWriterWriteElement(w, nome(e.nome), reinterpret_cast<const xmlChar *>(e.valore.c_str()));
            xmlTextWriterWriteRaw(w, fineRiga);
            break;
        case Evento::Chiudi:
            xmlTextWriterEndElement(w);
            xmlTextWriterWriteRaw(w, fineRiga);
            break;
        }
    }
    xmlTextWriterWriteRaw(w, reinterpret_cast<const xmlChar *>(d.fine.c_str()));
    xmlTextWriterFlush(w);
    xmlFreeTextWriter(w);
    QByteArray dati(reinterpret_cast<const char *>(xmlBufferContent(buffer)), xmlBufferLength(buffer));
    xmlBufferFree(buffer);
    return dati;
}

// Our bytes of a gathered record, as the generation writes them.
QByteArray ScriviNostro(const RecordFattura &r)
{
    QByteArray dati = ComponiFatturaElettronica(r, false).toUtf8();
    dati += "\r\n";
    return dati;
}

void BM_Scrittura(benchmark::State &state)
{
    AziendaFatture &azienda = Azienda(Supporto::Memoria, Fatture());
    // Gathered with the transaction rolled back: the database stays as built.
    std::vector<RecordFattura> record;
    record.reserve(azienda.elettroniche.size());
    for (qint32 id : azienda.elettroniche)
        record.push_back(RaccogliDatiFatturaEScriviImponibili(azienda.db(), id, false));
    std::vector<Documento> documenti;
    documenti.reserve(record.size());
    for (const RecordFattura &r : record)
        documenti.push_back(Eventi(ScriviNostro(r)));

    for (auto _ : state) {
        qint64 byteNostri = 0, byteLibxml = 0;
        QElapsedTimer t;
        t.start();
        const double c0 = SecondiCpu();
        for (const RecordFattura &r : record)
            byteNostri += ScriviNostro(r).size();
        const double nostroCpu = SecondiCpu() - c0;
        const double nostro = t.nsecsElapsed() / 1e9;
        t.restart();
        const double c1 = SecondiCpu();
        for (const Documento &d : documenti)
            byteLibxml += ScriviConXmlTextWriter(d).size();
        const double libxmlCpu = SecondiCpu() - c1;
        const double libxml = t.nsecsElapsed() / 1e9;

        // The same bytes, document by document (outside the clock).
        int diversi = 0;
        std::string primaDifferenza;
        for (size_t i = 0; i < record.size(); ++i) {
            const QByteArray a = ScriviNostro(record[i]), b = ScriviConXmlTextWriter(documenti[i]);
            if (a == b)
                continue;
            if (diversi++ == 0) {
                qsizetype k = 0;
                while (k < a.size() && k < b.size() && a[k] == b[k])
                    ++k;
                primaDifferenza = "document " + std::to_string(i) + " differs at byte " + std::to_string(k) +
                                  ": ours \"" + a.mid(qMax<qsizetype>(0, k - 20), 60).toStdString() +
                                  "\", xmlTextWriter \"" + b.mid(qMax<qsizetype>(0, k - 20), 60).toStdString() + "\"";
            }
        }

        const double n = double(record.size());
        state.counters["documenti"] = n;
        state.counters["nostro_us_doc"] = nostroCpu * 1e6 / n;
        state.counters["xmlTextWriter_us_doc"] = libxmlCpu * 1e6 / n;
        state.counters["rapporto_cpu"] = nostroCpu / libxmlCpu;
        state.counters["rapporto_parete"] = nostro / libxml;
        state.counters["byte_doc"] = double(byteNostri) / n;
        state.counters["documenti_diversi"] = diversi;
        if (diversi == 0 && byteNostri == byteLibxml)
            Obiettivi::Rapporto("writer_vs_xmlTextWriter", nostroCpu * 1e6 / n, libxmlCpu * 1e6 / n, ObiettivoScrittura,
                                "us CPU/document");
        else
            Obiettivi::NonMisurato("writer_vs_xmlTextWriter", std::to_string(diversi) + " documents differ");
        if (diversi > 0 || byteNostri != byteLibxml) {
            static std::string errore;
            errore = std::to_string(diversi) + " documents differ; " + primaDifferenza;
            state.SkipWithError(errore.c_str());
        }
    }
}
BENCHMARK(BM_Scrittura)->Unit(benchmark::kSecond)->Iterations(1);

// ---- The road ----

// The floor of the road, made of the libraries alone, per invoice: the
// rows that the gathering reads (the e-invoice, the company's e-invoice and
// billing data, the invoice, its customer and seats, its VAT rows and codes,
// its lines with their management data, its attachments and notifications,
// the register's look for the file name) read by statements prepared once
// through SQLiteCpp, every value of every row taken; the gathering's writes
// (the e-invoice taxable of each VAT row) and nothing else in one
// transaction committed with the company connection's synchronous setting
// (the values the road wrote, over the rows as the road found them, so that
// the commit changes what the road's changed); the same document written by
// xmlTextWriter (its calls taken from ours before the clock starts, as
// BM_Scrittura does); its file written whole, synced and put into place by
// QSaveFile, then its folder synced (the name made lasting, as the road
// must before the register may name it).
class PavimentoGenerazione
{
public:
    explicit PavimentoGenerazione(tg::Connessione &c)
        : m_db(SoloLibrerie::ApriComeLaConnessione(c)),
          m_fe(*m_db, "SELECT IDFatturaEmessa, NomeFile, ProgressivoInvio, RiferimentoAmministrazione, "
                      "TipoDocumento, CodaDocumento, BolloAssolto, BolloImporto, CausaleDocumento, SAL, "
                      "EsigibilitaIva, PagamentoCondizioni, PagamentoModalita, PagamentoDataScadenza, "
                      "PagamentoUfficioPostale, PagamentoIstituto, PagamentoIBAN, PagamentoBIC, Importo "
                      "FROM FattureElettroniche WHERE ID = ?"),
          m_datiFe(*m_db, "SELECT IdPaese, IdCodice, CodiceFiscale, Nome, Cognome, Titolo, CodEORI, "
                          "AlboProfessionale, AlboProvincia, AlboNumeroIscrizione, AlboDataIscrizione, "
                          "RegimeFiscale, Indirizzo, NumeroCivico, Cap, Comune, Provincia, Nazione, REAUfficio, "
                          "REANumero, REACapitaleSociale, REASocioUnico, REAStatoLiquidazione, Telefono, Fax, "
                          "Email, TXIdPaese, TXIdCodice, TXTelefono, TXEmail "
                          "FROM DatiFatturaElettronica ORDER BY ID LIMIT 1"),
          m_studio(*m_db, "SELECT TipoCassa1, TipoCassa2, AlqCassa1, AlqCassa2, AssoggettamentoRA1, "
                          "AssoggettamentoRA2, TipoRA, AlqRA, TipoAR, AlqAR, CausalePagamentoAR "
                          "FROM DatiStudio ORDER BY ID LIMIT 1"),
          m_emessa(*m_db, "SELECT codRubrica, NumeroDocumento, DataDocumento, Importo, Iva, Cassa1, Cassa2, "
                          "ImponibileCassa1, ImponibileCassa2, RitenutaAcconto, AltraRitenuta, ImportoScontoCassa, "
                          "Sezionale FROM FattureEmesse WHERE ID = ?"),
          m_rubrica(*m_db, "SELECT ID, RagioneSociale, TitoloCortesia, PartitaIva, CodiceFiscale, StatoEstero, "
                           "FEModalita, FEDestinatario, FEPec, IPA, AlqRitAcconto, TipoRitAcconto, "
                           "CodSiglaIvaEsenzione, ProtocolloEsenzione, ProgressivoEsenzione, DataEsenzione "
                           "FROM Rubrica WHERE Codice = ? ORDER BY ID LIMIT 1"),
          m_sedi(*m_db, "SELECT Indirizzo, CAP, Comune, Provincia, Nazione, TipoSede FROM RubricaSedi "
                        "WHERE IDRubrica = ? AND TipoSede IS NOT NULL ORDER BY TipoSede, rowid"),
          m_iva(*m_db, "SELECT ID, CodSiglaIva, CodPianoDeiConti, Assoggettamento, Imponibile, AliquotaIva, Iva, "
                       "ImponibileElettronica FROM FattureEmesseDettaglioIva WHERE IDFatturaEmessa = ? ORDER BY ID"),
          m_sigle(*m_db, "SELECT trim(Codice), Aliquota, NuovaNatura, AswTipoEsenzione FROM SigleIva ORDER BY ID"),
          m_righe(*m_db, "SELECT ID, Importo, RigaInFattura, Quantita, ImportoUnitario, AliquotaIva, CodSiglaIva, "
                         "CodPianoDeiConti, TipoAddebito FROM ImportiDaFatturare WHERE IDFatturaEmessa = ? "
                         "ORDER BY OrdineRighe, ID"),
          m_altri(*m_db, "SELECT a.IDImportoDaFatturare, a.TipoDato, a.RiferimentoTesto, a.RiferimentoNumero, "
                         "a.RiferimentoData FROM ImportiDaFatturare AS i JOIN AltriDatiGestionali AS a ON "
                         "a.IDImportoDaFatturare = i.ID WHERE i.IDFatturaEmessa = ? ORDER BY a.ID"),
          m_allegati(*m_db, "SELECT codRubrica, NomeFile, EstensioneFile FROM CatalogoAllegati "
                            "WHERE IDFatturaElettronica = ? ORDER BY ID"),
          m_notifiche(*m_db, "SELECT NomeFile FROM Notifiche WHERE IDFatturaElettronica = ?"),
          m_nome(*m_db, "SELECT COUNT(*) FROM FattureElettroniche WHERE NomeFile = ? COLLATE NOCASE AND ID <> ?"),
          m_scrivi(*m_db, "UPDATE FattureEmesseDettaglioIva SET ImponibileElettronica = ? WHERE ID = ?")
    {
    }

    // One invoice: false when a row is missing or a file was not written.
    // scritti: the e-invoice taxable the road wrote, by VAT row.
    bool Genera(qint32 id, const Documento &documento, const QString &cartella,
                const std::unordered_map<int64_t, int64_t> &scritti)
    {
        SQLite::Transaction t(*m_db, SQLite::TransactionBehavior::IMMEDIATE);
        m_fe.bind(1, id);
        if (!leggi(m_fe, 1))
            return false;
        const int64_t idFattura = m_fe.getColumn(0).getInt64();
        const std::string nomeFile = m_fe.getColumn(1).getString();
        m_fe.reset();
        leggi(m_datiFe);
        leggi(m_studio);
        m_emessa.bind(1, idFattura);
        if (!leggi(m_emessa, 1))
            return false;
        m_rubrica.bind(1, m_emessa.getColumn(0).getInt64());
        m_emessa.reset();
        if (!leggi(m_rubrica, 1))
            return false;
        m_sedi.bind(1, m_rubrica.getColumn(0).getInt64());
        m_rubrica.reset();
        leggi(m_sedi);
        m_iva.bind(1, idFattura);
        std::vector<std::pair<int64_t, int64_t>> imponibili;
        while (m_iva.executeStep()) {
            valori(m_iva);
            const int64_t riga = m_iva.getColumn(0).getInt64();
            const auto scritto = scritti.find(riga);
            imponibili.emplace_back(riga, scritto != scritti.end() ? scritto->second : m_iva.getColumn(7).getInt64());
        }
        m_iva.reset();
        leggi(m_sigle);
        m_righe.bind(1, idFattura);
        leggi(m_righe);
        m_altri.bind(1, idFattura);
        leggi(m_altri);
        m_allegati.bind(1, id);
        leggi(m_allegati);
        m_notifiche.bind(1, id);
        leggi(m_notifiche);
        m_nome.bind(1, nomeFile);
        m_nome.bind(2, id);
        leggi(m_nome);
        for (const auto &[riga, imponibile] : imponibili) {
            m_scrivi.bind(1, imponibile);
            m_scrivi.bind(2, riga);
            m_scrivi.exec();
            m_scrivi.reset();
        }
        t.commit();
        const QByteArray dati = ScriviConXmlTextWriter(documento);
        QSaveFile f(cartella + QString::fromStdString(nomeFile));
        if (!f.open(QIODevice::WriteOnly) || f.write(dati) != dati.size() || !f.commit())
            return false;
        const int d = ::open(QFile::encodeName(cartella).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const bool sincronizzata = d >= 0 && ::fsync(d) == 0;
        if (d >= 0)
            ::close(d);
        return sincronizzata;
    }

    qint64 Letti() const { return m_letti; }

private:
    // Every value of a row, as its stored kind gives it.
    void valori(SQLite::Statement &st)
    {
        for (int c = 0; c < st.getColumnCount(); ++c) {
            const SQLite::Column v = st.getColumn(c);
            switch (v.getType()) {
            case SQLITE_INTEGER:
                m_letti += v.getInt64() != 0;
                break;
            case SQLITE_FLOAT:
                m_letti += v.getDouble() != 0;
                break;
            case SQLITE_NULL:
                break;
            default:
                m_letti += v.getBytes();
                break;
            }
        }
    }
    // Steps the statement over its rows taking their values; with `tieni`,
    // it stops on that row, left for the caller to read and reset.
    bool leggi(SQLite::Statement &st, int tieni = 0)
    {
        int righe = 0;
        while (st.executeStep()) {
            valori(st);
            if (++righe == tieni)
                return true;
        }
        st.reset();
        return tieni == 0;
    }

    std::unique_ptr<SQLite::Database> m_db;
    SQLite::Statement m_fe, m_datiFe, m_studio, m_emessa, m_rubrica, m_sedi, m_iva, m_sigle, m_righe, m_altri,
        m_allegati, m_notifiche, m_nome, m_scrivi;
    qint64 m_letti = 0;
};

// What an invoice of the road costs in the kernel, per goal line: its system
// calls and its syncs, told at the end beside the goals.
struct CostoKernel
{
    double chiamate = 0, fsync = 0, fdatasync = 0;
    std::string errore; // not counted: why
};

std::map<std::string, CostoKernel> &Kernel()
{
    static std::map<std::string, CostoKernel> k;
    return k;
}

void StampaKernel()
{
    for (const auto &[nome, k] : Kernel()) {
        if (!k.errore.empty())
            std::printf("kernel %s: not counted (%s)\n", nome.c_str(), k.errore.c_str());
        else
            std::printf("kernel %s: %.1f system calls/invoice, %.2f syncs/invoice (fsync %.2f, fdatasync %.2f)\n",
                        nome.c_str(), k.chiamate, k.fsync + k.fdatasync, k.fsync, k.fdatasync);
    }
    std::fflush(stdout);
}

// The CPU per invoice of each company measured (support, invoices stored).
std::map<std::pair<int, int>, double> &CpuPerFattura()
{
    static std::map<std::pair<int, int>, double> m;
    return m;
}

// The floor's CPU seconds per invoice over the invoices just generated:
// their documents' writer calls taken from the files the road wrote (outside
// the clock), then each invoice through PavimentoGenerazione into a folder
// of its own. 0 when it failed.
double PavimentoPerFattura(AziendaFatture &azienda, const std::vector<qint32> &ids)
{
    std::vector<Documento> documenti;
    documenti.reserve(ids.size());
    for (qint32 id : ids) {
        const QString nome = azienda.db()
                                 ->Valore(QStringLiteral("SELECT NomeFile FROM FattureElettroniche WHERE ID = ?"), {id})
                                 .toString();
        QFile f(azienda.cartellaFile() + nome);
        if (nome.isEmpty() || !f.open(QIODevice::ReadOnly))
            return 0;
        documenti.push_back(Eventi(f.readAll()));
    }
    // The e-invoice taxables the road wrote, put back as the company was
    // built (0) for the floor to write again.
    std::unordered_map<int64_t, int64_t> scritti;
    {
        const auto db = azienda.db();
        tg::Transazione t(db);
        for (qint32 id : ids) {
            tg::Cursore q(*db,
                          QStringLiteral("SELECT d.ID, d.ImponibileElettronica FROM FattureEmesseDettaglioIva "
                                         "AS d JOIN FattureElettroniche AS e ON e.IDFatturaEmessa = "
                                         "d.IDFatturaEmessa WHERE e.ID = ?"),
                          {id});
            while (q.Avanti())
                scritti[q.Intero(0)] = q.Intero(1);
        }
        for (const auto &riga : scritti)
            db->Esegui(QStringLiteral("UPDATE FattureEmesseDettaglioIva SET ImponibileElettronica = 0 WHERE ID = ?"),
                       {qint64(riga.first)});
        t.commit();
    }
    const QString cartella = azienda.dir->filePath(QStringLiteral("pavimento/"));
    QDir(cartella).removeRecursively();
    QDir().mkpath(cartella);
    PavimentoGenerazione pavimento(*azienda.db());
    const double c0 = SecondiCpu();
    for (size_t i = 0; i < ids.size(); ++i)
        if (!pavimento.Genera(ids[i], documenti[i], cartella, scritti))
            return 0;
    return (SecondiCpu() - c0) / double(ids.size());
}

// Every e-invoice chosen generated as the register does, without a window after it.
void BM_Generazione(benchmark::State &state)
{
    const Supporto supporto = Supporto(state.range(0));
    const int fatture = Fatture() * int(state.range(1));
    AziendaFatture &azienda = Azienda(supporto, fatture);
    const std::vector<qint32> ids = azienda.daGenerare(Fatture());
    for (auto _ : state) {
        azienda.messaggi = 0;
        const QStringList prima = QDir(azienda.cartellaFile()).entryList({QStringLiteral("*.xml")}, QDir::Files);
        ChiamateSistema chiamate;
        QElapsedTimer t;
        t.start();
        chiamate.Avvia();
        const double c0 = SecondiCpu();
        for (qint32 id : ids)
            GeneraFatturaElettronica(id, false, 2);
        const double cpu = SecondiCpu() - c0;
        const ChiamateSistema::Conteggio nelKernel = chiamate.Ferma();
        const double parete = t.nsecsElapsed() / 1e9;
        const QStringList file = QDir(azienda.cartellaFile()).entryList({QStringLiteral("*.xml")}, QDir::Files);
        const double pavimento = PavimentoPerFattura(azienda, ids);

        const double n = double(ids.size());
        const double perFattura = cpu / n;
        CpuPerFattura()[{int(supporto), fatture}] = perFattura;
        state.counters["fatture_memorizzate"] = fatture;
        state.counters["fatture_generate"] = n;
        state.counters["fatture_per_s_cpu"] = n / cpu;
        state.counters["fatture_per_s_parete"] = n / parete;
        state.counters["cpu_us_fattura"] = perFattura * 1e6;
        state.counters["pavimento_us"] = pavimento * 1e6;
        state.counters["costruzione_s"] = azienda.secondiCostruzione;

        state.counters["pavimento_fatture_per_s_cpu"] = pavimento > 0 ? 1 / pavimento : 0;
        const std::string dove = std::string(NomeSupporto(supporto)) + "_" + std::to_string(fatture);
        if (chiamate.Pronto()) {
            state.counters["chiamate_sistema_fattura"] = double(nelKernel.chiamate) / n;
            state.counters["sincronizzazioni_fattura"] = double(nelKernel.sincronizzazioni()) / n;
            Kernel()["generation_" + dove] = {
                double(nelKernel.chiamate) / n, double(nelKernel.fsync) / n, double(nelKernel.fdatasync) / n, {}};
        } else {
            Kernel()["generation_" + dove] = {0, 0, 0, chiamate.Motivo()};
        }
        if (pavimento > 0)
            Obiettivi::Rapporto("generation_" + dove, perFattura * 1e6, pavimento * 1e6, ObiettivoGenerazione,
                                "us CPU/invoice");
        else
            Obiettivi::NonMisurato("generation_" + dove, "pavimento non riuscito");
        const auto piccola = CpuPerFattura().find({int(supporto), Fatture()});
        if (fatture > Fatture() && piccola != CpuPerFattura().end())
            Obiettivi::Rapporto("growth_" + dove + "_vs_" + std::to_string(Fatture()), perFattura * 1e6,
                                piccola->second * 1e6, ObiettivoCrescita, "us CPU/invoice");
        const int nuovi = int(file.size()) - int(prima.size());
        if (azienda.messaggi > 0 || (prima.isEmpty() && nuovi != int(ids.size()))) {
            static std::string errore;
            errore = "file " + std::to_string(nuovi) + ", messaggi " + std::to_string(azienda.messaggi) + ": " +
                     azienda.primoMessaggio.left(300).toStdString();
            Obiettivi::NonMisurato("generation_" + dove, errore);
            state.SkipWithError(errore.c_str());
        }
    }
}

// The same road, step by step (CPU seconds of the process per step), in memory.
void BM_GenerazioneParti(benchmark::State &state)
{
    AziendaFatture &azienda = Azienda(Supporto::Memoria, Fatture());
    for (auto _ : state) {
        double raccolta = 0, controlli = 0, composizione = 0, schema = 0, segno = 0, file = 0;
        int difetti = 0;
        const auto misura = [](double &somma, auto &&f) {
            const double c = SecondiCpu();
            f();
            somma += SecondiCpu() - c;
        };
        const QString cartella = azienda.dir->filePath(QStringLiteral("parti/"));
        QDir().mkpath(cartella);
        const auto db = azienda.db();
        for (qint32 id : azienda.elettroniche) {
            RecordFattura r;
            QString anomalie;
            QByteArray dati;
            // As the road does: the gathering and the register's look for
            // the file name in one transaction.
            misura(raccolta, [&] {
                tg::Transazione t(db);
                r = RaccogliDatiFatturaEScriviImponibili(db, id, true);
                difetti += int(db->Valore(QStringLiteral("SELECT COUNT(*) FROM FattureElettroniche WHERE "
                                                         "NomeFile=? COLLATE NOCASE AND ID<>?"),
                                          {r.NomeFile, id})
                                   .toLongLong());
                t.commit();
            });
            misura(controlli, [&] {
                anomalie = ControllaFatturaElettronica(
                    r, CodiciFE::Correnti(tg::ConnessioneCondivisa(QStringLiteral("dbTabelle"))));
            });
            misura(composizione, [&] { dati = ScriviNostro(r); });
            misura(schema, [&] { difetti += int(DifettiSchema(dati).size()); });
            // The file with its mark, as the road writes it: the mark on
            // disk before, taken away after.
            const QString percorso = cartella + r.NomeFile;
            misura(segno, [&] {
                ScrittureInCorso::Segna(percorso, ScrittureInCorso::Impronta(dati),
                                        ScrittureInCorso::Operazione::Scrittura);
            });
            misura(file, [&] {
                if (!FileCartelleFE::ScriviFile(cartella, r.NomeFile, dati))
                    ++difetti;
            });
            misura(segno, [&] { ScrittureInCorso::Togli(percorso); });
            if (!anomalie.isEmpty())
                ++difetti;
        }
        const double n = double(azienda.elettroniche.size());
        state.counters["raccolta_us"] = raccolta * 1e6 / n;
        state.counters["controlli_us"] = controlli * 1e6 / n;
        state.counters["composizione_us"] = composizione * 1e6 / n;
        state.counters["schema_us"] = schema * 1e6 / n;
        state.counters["segno_us"] = segno * 1e6 / n;
        state.counters["file_us"] = file * 1e6 / n;
        state.counters["difetti"] = difetti;
    }
}
// Arguments: support (0 disk, 1 memory), invoices stored (times the base
// number). The company in memory of the base number first, for all that
// uses it; then the others.
BENCHMARK(BM_Generazione)->ArgNames({"memoria", "x_fatture"})->Args({1, 1})->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_GenerazioneParti)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_Generazione)
    ->ArgNames({"memoria", "x_fatture"})
    ->Args({0, 1})
    ->Args({1, 10})
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    // The process's file-creation mask as the program sets it, first thing:
    // its files are then made with their modes, none set afterwards.
    MainModulo::ImpostaPermessiProcesso();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The company is closed while the application still stands.
    AziendaAperta().reset();
    Obiettivi::Stampa();
    StampaKernel();
    return 0;
}
