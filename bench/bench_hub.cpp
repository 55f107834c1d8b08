// What the clients-to-SdI run costs: 200 client packages of five invoices
// each made into signed and encrypted SdI supplies (AcquisizioneClienti), against a
// floor measured in the same run, made of the libraries alone: the same
// openssl runs through QProcess (one signature and one encryption per
// supply), the same zips by libzip (five invoices and a control file each)
// and the same journal writes by SQLiteCpp (three per supply). The goal is a
// ratio of at most 1.3. The waiting packages are put back between turns,
// outside the times.
// And the way back: one SdI supply of 2,000 invoices for 200 clients routed
// (AcquisizioneSdI::Instrada) against a floor of the same work done by the
// libraries alone: the supply unpacked and each file zipped alone by libzip,
// each file copied to FileFOXml, the zip copied to the history, two inserts
// per file and the supply's mark by SQLiteCpp in one transaction. The goal
// is a ratio of at most 2.
#include "common/Allocatore.h"
#include "common/Connessione.h"
#include "common/Impostazioni.h"
#include "common/Transazione.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqSistema.h"
#include "database/mDittaInLinea.h"
#include "database/mStruttureMDB.h"
#include "einvoice/mCifraFirma.h"
#include "sdihub/AcquisizioneClienti.h"
#include "sdihub/AcquisizioneSdI.h"
#include "sdihub/CartelleScambio.h"
#include "sdihub/HubSdi.h"
#include "support/AziendaInMemoria.h"
#include "support/Obiettivi.h"
#include "support/SoloLibrerie.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace tg = tqGestioneTabelle;

namespace {

// This is both the number of packages put in the journal and the number of supplies a run must
// give back. The invoice names built in Banco hold the package in four digits, so it has to stay
// below 10,000.
constexpr int Pacchetti = 200;
// The invoice number takes a single digit in the file name and in pacchetto * 10 + n, so ten or
// more would give clashing numbers. The floor's control file writes the 5 out in its text and does
// not follow this constant.
constexpr int FatturePerPacchetto = 5;
// One number ties together the delegation, the journal rows, the package names and the seller in
// the invoices. FatturaACliente and the file names of the second bench write the same digits out,
// so a change here does not reach them.
const QString Cliente = QStringLiteral("01234567897");

// Builds an invoice with twenty equal lines, so that zip and signature have a body of some size to
// work on. The document number is pacchetto * 10 + n: package 12, invoice 3 gives 123, and no two
// invoices share one while n stays below ten.
QByteArray Fattura(int pacchetto, int n)
{
    QByteArray righe;
    for (int l = 1; l <= 20; ++l)
        righe += "<DettaglioLinee><NumeroLinea>" + QByteArray::number(l) +
                 "</NumeroLinea><Descrizione>Consulenza contabile e fiscale del mese</Descrizione>"
                 "<PrezzoUnitario>100.00</PrezzoUnitario><PrezzoTotale>100.00</PrezzoTotale>"
                 "<AliquotaIVA>22.00</AliquotaIVA></DettaglioLinee>\n";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<p:FatturaElettronica versione=\"FPR12\" "
           "xmlns:p=\"http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.2\">\n"
           "<FatturaElettronicaHeader><CedentePrestatore><DatiAnagrafici><IdFiscaleIVA><IdPaese>IT</IdPaese>"
           "<IdCodice>" +
           Cliente.toLatin1() +
           "</IdCodice></IdFiscaleIVA><Anagrafica><Denominazione>Studio Srl</Denominazione></Anagrafica>"
           "</DatiAnagrafici></CedentePrestatore><CessionarioCommittente><DatiAnagrafici><IdFiscaleIVA>"
           "<IdPaese>IT</IdPaese><IdCodice>09876543217</IdCodice></IdFiscaleIVA></DatiAnagrafici>"
           "</CessionarioCommittente></FatturaElettronicaHeader>\n<FatturaElettronicaBody><DatiGenerali>"
           "<DatiGeneraliDocumento><Numero>" +
           QByteArray::number(pacchetto * 10 + n) +
           "</Numero></DatiGeneraliDocumento></DatiGenerali><DatiBeniServizi>" + righe +
           "</DatiBeniServizi></FatturaElettronicaBody>\n</p:FatturaElettronica>\n";
}

// Pads the package number to five digits: package 7 becomes IT01234567897_00007.ZIP. The journal
// rows, the zips in originali and the copies in TempDatiDaClienti all take their name from here,
// so a row and its file cannot drift apart.
QString NomePacchetto(int p)
{
    return QStringLiteral("IT%1_%2.ZIP").arg(Cliente).arg(p, 5, 10, QLatin1Char('0'));
}

// Used for the preparation, not for the floor, which has its own call in SoloLibrerie. The result
// is true only if the program ended by itself within 60 seconds with exit code 0; a program that
// cannot be started makes waitForFinished return false too.
bool Openssl(const QStringList &argomenti)
{
    QProcess p;
    p.start(mCifraFirma::ProgrammaOpenssl(), argomenti);
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Holds the company, the folders and the packages that both benches start from. The constructor
// does the slow work once; after that a turn is Azzera followed by either Corsa or Pavimento,
// since both use up the waiting state. The paths end with a slash because names are simply
// appended to them.
struct Banco
{
    std::unique_ptr<AziendaInMemoria> azienda;
    QString radice, locale, scambio, certificati, originali, floor;
    // Set by the last statement of the constructor, so an early return at any step leaves it false
    // and the benches report the goal as not measured.
    bool pronto = false;

    Banco()
    {
        // Every folder below lies under this object's directory, so it has to live as long as the
        // bench. The callback gets the messages and drops them.
        azienda = std::make_unique<AziendaInMemoria>(QStringLiteral("bench-hub"), QStringLiteral("0001"),
                                                     [](const QString &) {});
        radice = azienda->dir->path() + QLatin1Char('/');
        ::Impostazioni::ReindirizzaInCartella(radice + QStringLiteral("impostazioni"));
        mStruttureMDB::StrutturaGestioneSDI(QStringLiteral("0001"));
        // Corsa, Azzera and the floor all look the hub's connection up by this name, so nothing
        // further can be prepared when it does not open.
        if (!tg::ApriDatabase(tg::PercorsoAzienda, QStringLiteral("GestioneSDI"), mDittaInLinea::ConnessioneHub))
            return;
        locale = radice + QStringLiteral("SdiLocale/");
        scambio = radice + QStringLiteral("Scambio/");
        originali = radice + QStringLiteral("originali/");
        floor = radice + QStringLiteral("floor/");
        for (const char *c : {"TempDatiDaClienti", "StoricoDatiDaClienti", "XMLDaClienti", "DatiVersoSdI",
                              "StoricoDatiVersoSdI", "CERTS"})
            QDir().mkpath(locale + QString::fromLatin1(c));
        for (const char *c : {"DatiVersoSdI", "DatiVersoSdITest"})
            QDir().mkpath(scambio + QString::fromLatin1(c));
        QDir().mkpath(originali);
        QDir().mkpath(floor);
        // The node given here is the same one Corsa passes to Prepara, and the two have to be
        // changed together. The fields left empty play no part in the folders prepared here.
        HubSdi::ScriviImpostazioni({.nodo = QStringLiteral("01234567890"),
                                    .radiceSdiLocale = locale,
                                    .radiceScambio = scambio,
                                    .serverWeb = {},
                                    .hostSdiLocale = {},
                                    .hostScambio = {},
                                    .cartellaDeleghe = {},
                                    .cartellaInvioManuale = {},
                                    .nomeTrasferimento = {}});
        // The hub's key and certificate (one for signing and for SdI's encryption).
        certificati = locale + QStringLiteral("CERTS/");
        // Makes a self-signed certificate and its key in one go. With -nodes the key is written
        // without a pass phrase, so signing does not depend on the text given as pass phrase
        // further down. The validity of two days is enough because the files are made anew for
        // each process.
        if (!Openssl({QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                      QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-keyout"),
                      certificati + QStringLiteral("chiave.pem"), QStringLiteral("-out"),
                      certificati + QStringLiteral("sogeiunicocifra.pem"), QStringLiteral("-days"), QStringLiteral("2"),
                      QStringLiteral("-subj"), QStringLiteral("/CN=Hub di prova")}))
            return;
        // The floor signs with -signer and no -inkey, and openssl then looks for the private key
        // in the signer's file. That is why certificate and key are joined in one PEM.
        QFile firma(certificati + QStringLiteral("FIRMA.PEM"));
        if (!firma.open(QIODevice::WriteOnly))
            return;
        for (const char *f : {"sogeiunicocifra.pem", "chiave.pem"}) {
            QFile parte(certificati + QString::fromLatin1(f));
            if (!parte.open(QIODevice::ReadOnly))
                return;
            firma.write(parte.readAll());
        }
        // Closing writes out what is still buffered; openssl reads this file from another process
        // and would otherwise find it cut short.
        firma.close();
        ::Impostazioni::ScriviTesto(::Impostazioni::ChiaveProgramma, mCifraFirma::ImpostazioneCartellaCertificati,
                                    certificati);
        ::Impostazioni::ScriviTesto(::Impostazioni::ChiaveProgramma, mCifraFirma::ImpostazionePassPhrase,
                                    QStringLiteral("non usata"));
        // The delegation and the packages.
        auto hub = tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneHub);
        // The detail row that follows names its delegation as IDDelega 1, which counts on this
        // being the first row in a newly built table. Another delegation inserted before it would
        // break the link.
        hub->Esegui(QStringLiteral("INSERT INTO Deleghe (IdentificativoFiscaleCliente, PartitaIvaCliente, "
                                   "NominativoCliente) VALUES (?, ?, 'Studio Srl')"),
                    {Cliente, Cliente});
        hub->Esegui(QStringLiteral("INSERT INTO DelegheDettagli (IDDelega, PathCartella, Sospensione, "
                                   "TipoFlussoMittente, TipoFlussoDestinatario) VALUES (1, 'C001', 0, 1, 2)"));
        // Each invoice is written as a plain file and also put in its package. The plain files
        // stay in originali/<p>/ because the floor zips them again from there, while the run gets
        // the finished packages.
        for (int p = 1; p <= Pacchetti; ++p) {
            QDir().mkpath(originali + QString::number(p));
            for (int n = 1; n <= FatturePerPacchetto; ++n) {
                // Package in four digits and invoice in one: package 12, invoice 3 gives
                // IT01234567897_00123.xml, the same 123 that Fattura writes as document number.
                const QString nome =
                    QStringLiteral("IT%1_%2%3.xml").arg(Cliente).arg(p, 4, 10, QLatin1Char('0')).arg(n);
                QFile f(originali + QString::number(p) + QLatin1Char('/') + nome);
                if (!f.open(QIODevice::WriteOnly))
                    return;
                f.write(Fattura(p, n));
                // The file is closed before it is compressed, so that the whole text is on disk
                // when it is read back by name.
                f.close();
                // Five calls in a row name the same zip, which collects the package's invoices one
                // at a time.
                tqSistema::ComprimiFile(originali + NomePacchetto(p), f.fileName());
            }
        }
        pronto = true;
    }

    // The packages waiting again, nothing sent.
    void Azzera() const
    {
        // Puts journal and folders back to the state before a run. It has to come before Corsa and
        // before Pavimento as well, so that both start from 200 untreated rows and neither finds
        // the other's output.
        auto hub = tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneHub);
        tg::Transazione t(hub);
        // Details go before the supplies they point to, so no detail is left without its head at
        // any moment. The three tables are emptied whole, which also clears the rows left by the
        // routing bench on the same database.
        hub->Esegui(QStringLiteral("DELETE FROM DiarioFlussiGestioneSDIDettagli"));
        hub->Esegui(QStringLiteral("DELETE FROM DiarioFlussiGestioneSDI"));
        hub->Esegui(QStringLiteral("DELETE FROM DiarioFlussiWeb"));
        for (int p = 1; p <= Pacchetti; ++p)
            hub->Esegui(
                QStringLiteral("INSERT INTO DiarioFlussiWeb (DataOraWeb, TipoFlussoCliente, "
                               "NomeFileClienteWeb, IdentificativoFiscaleClienteWeb, TrattatoVersoSDI, "
                               "FEVersoCliente, FirmatoCifrato) VALUES ('2024-05-20 10:00:00', 2, ?, ?, 0, 0, 0)"),
                {NomePacchetto(p), Cliente});
        // The rows are committed together: one transaction instead of 200 separate ones keeps the
        // reset short, and the floor's own connection can see them afterwards.
        t.commit();
        // The hub's mark of SdI's folder stays: without it the next run stops, as over a share not mounted.
        for (const QString &d : {locale + "DatiVersoSdI/", locale + "StoricoDatiVersoSdI/", locale + "XMLDaClienti/",
                                 locale + "TempDatiDaClienti/", scambio + "DatiVersoSdI/", floor})
            for (const QString &f : QDir(d).entryList(QDir::Files | QDir::Hidden))
                if (f != CartelleScambio::FileSegno)
                    QFile::remove(d + f);
        // QFile::copy does not overwrite an existing file, so the folder has to be emptied first,
        // as the loop above does.
        for (int p = 1; p <= Pacchetti; ++p)
            QFile::copy(originali + NomePacchetto(p), locale + "TempDatiDaClienti/" + NomePacchetto(p));
    }

    // Runs the program's own path on the waiting packages and returns how many supplies came out.
    // BM_Rapporto expects 200, one per package. Date and time are fixed, so the result does not
    // depend on the day the bench is run.
    int Corsa() const
    {
        const AcquisizioneClienti::Risultato r = AcquisizioneClienti::Esegui(
            tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneHub),
            AcquisizioneClienti::Prepara(QDateTime(QDate(2024, 5, 20), QTime(10, 0)), QStringLiteral("01234567890")),
            QDate(2024, 5, 20));
        return int(r.forniture.size());
    }

    // The floor, made of the libraries alone: per package, the five files
    // and a control file zipped by libzip, one signature and one encryption
    // by openssl with the program's arguments, three journal writes by
    // statements prepared once, in one transaction. False when a step failed.
    bool Pavimento() const
    {
        // The floor works on a connection of its own to the hub's database, opened like the
        // program's. Opening it and preparing the three statements fall inside the measured time,
        // once per turn and not once per package.
        auto db = SoloLibrerie::ApriComeLaConnessione(*tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneHub));
        SQLite::Statement fornitura(*db, "INSERT INTO DiarioFlussiGestioneSDI (DataOraSDI, TipoFlussoSDI, "
                                         "NomeFileSDI, TrattatoVersoCliente) VALUES ('2024-05-20 10:00:00', 1, ?, 0)");
        SQLite::Statement dettaglio(*db, "INSERT INTO DiarioFlussiGestioneSDIDettagli (IDDiarioFlussiGestioneSDI, "
                                         "NomeFileCliente) VALUES (?, ?)");
        SQLite::Statement trattato(*db, "UPDATE DiarioFlussiWeb SET TrattatoVersoSDI = 1 WHERE NomeFileClienteWeb = ?");
        const QString openssl = mCifraFirma::ProgrammaOpenssl();
        for (int p = 1; p <= Pacchetti; ++p) {
            const QString nome = QStringLiteral("F%1.zip").arg(p);
            const QString cartella = originali + QString::number(p) + QLatin1Char('/');
            // Each pair is the name inside the zip and the path on disk. The control file has no
            // path: it is passed to Comprimi apart, as a name with its content in memory.
            std::vector<std::pair<QString, QString>> file;
            for (const QString &f : QDir(cartella).entryList(QDir::Files))
                file.emplace_back(f, cartella + f);
            const QByteArray quadratura = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<FileQuadratura><Nome>" +
                                          nome.toUtf8() + "</Nome><NumeroFile>5</NumeroFile></FileQuadratura>\n";
            const QString zip = floor + nome;
            // The three steps feed each other, and || stops at the first failure: F7.zip is signed
            // into F7.zip.p7m, which is encrypted into F7.zip.p7m.enc. With -nodetach the
            // signature carries the zip inside it, so the encrypted file holds the data as well;
            // -binary keeps openssl from converting line ends, which would damage a zip.
            if (!SoloLibrerie::Comprimi(zip, file, {{QStringLiteral("F%1.xml").arg(p), quadratura}}) ||
                !SoloLibrerie::Openssl(openssl,
                                       {QStringLiteral("smime"), QStringLiteral("-sign"), QStringLiteral("-in"), zip,
                                        QStringLiteral("-outform"), QStringLiteral("der"), QStringLiteral("-binary"),
                                        QStringLiteral("-nodetach"), QStringLiteral("-out"),
                                        zip + QStringLiteral(".p7m"), QStringLiteral("-signer"),
                                        certificati + QStringLiteral("FIRMA.PEM"), QStringLiteral("-passin"),
                                        QStringLiteral("stdin")},
                                       "non usata\n") ||
                !SoloLibrerie::Openssl(
                    openssl, {QStringLiteral("smime"), QStringLiteral("-encrypt"), QStringLiteral("-in"),
                              zip + QStringLiteral(".p7m"), QStringLiteral("-outform"), QStringLiteral("der"),
                              QStringLiteral("-binary"), QStringLiteral("-aes256"), QStringLiteral("-out"),
                              zip + QStringLiteral(".p7m.enc"), certificati + QStringLiteral("sogeiunicocifra.pem")}))
                return false;
            // One transaction per package, so a turn commits 200 times. IMMEDIATE takes the write
            // lock at the start instead of at the first insert. It opens after openssl has
            // finished, so the lock is not held while waiting for a process.
            SQLite::Transaction t(*db, SQLite::TransactionBehavior::IMMEDIATE);
            fornitura.bind(1, nome.toStdString());
            fornitura.exec();
            // SQLite refuses new values on a statement that has been run and not reset, so each
            // reset here is what allows the bind of the next package.
            fornitura.reset();
            // The id has to be read before the detail is inserted, because that insert replaces
            // the connection's last row id with its own.
            dettaglio.bind(1, static_cast<int64_t>(db->getLastInsertRowid()));
            dettaglio.bind(2, NomePacchetto(p).toStdString());
            dettaglio.exec();
            dettaglio.reset();
            // The package name picks out one journal row, the one Azzera inserted for this
            // package.
            trattato.bind(1, NomePacchetto(p).toStdString());
            trattato.exec();
            trattato.reset();
            t.commit();
        }
        return true;
    }
};

// Built at the first call and then shared, so the key pair and the 200 packages are made once for
// both benches. As BancoInstradamento calls this while it is being built, this object is complete
// first and destroyed last.
Banco &banco()
{
    static Banco b;
    return b;
}

// Measures run and floor one after the other within each iteration, so that a slow moment of the
// machine tends to weigh on both. The library's own time also contains the resets; the figures
// that count are the ones taken here with steady_clock.
void BM_Rapporto(benchmark::State &state)
{
    // This first call may build the whole bench, and it happens before the loop so that the
    // preparation is not timed.
    if (!banco().pronto) {
        state.SkipWithError("hub non preparato");
        Obiettivi::NonMisurato("acquisizione_clienti", "hub non preparato");
        return;
    }
    using Orologio = std::chrono::steady_clock;
    std::chrono::duration<double, std::milli> corsa{0}, pavimento{0};
    // Only b - a and d - c are added up; both calls to Azzera fall outside these two spans.
    for (auto _ : state) {
        banco().Azzera();
        const auto a = Orologio::now();
        const int fatte = banco().Corsa();
        const auto b = Orologio::now();
        banco().Azzera();
        const auto c = Orologio::now();
        const bool floor = banco().Pavimento();
        const auto d = Orologio::now();
        // A run that gives fewer supplies than packages has done less work than the floor, so its
        // time must not be compared. The error set here sends the goal to NonMisurato after the
        // loop.
        if (fatte != Pacchetti || !floor)
            state.SkipWithError("forniture mancanti");
        corsa += b - a;
        pavimento += d - c;
    }
    // Both sums are divided by the same number of turns, so the ratio of the sums equals the ratio
    // of the means. With two turns, 26,000 ms against 20,000 ms gives means of 13,000 and 10,000
    // and a ratio of 1.3, just at the goal.
    const double giri = double(state.iterations());
    state.counters["ms_corsa"] = corsa.count() / giri;
    state.counters["ms_pavimento"] = pavimento.count() / giri;
    state.counters["rapporto"] = corsa.count() / pavimento.count();
    if (state.error_occurred())
        Obiettivi::NonMisurato("acquisizione_clienti", "forniture mancanti");
    else
        Obiettivi::Rapporto("acquisizione_clienti", corsa.count() / giri, pavimento.count() / giri, 1.3, "ms");
}

// ---- The routing of a supply from SdI ----

constexpr int FileFornitura = 2000;
// The invoices go round the clients by n % Clienti, so 2,000 files give each of the 200 clients
// ten.
constexpr int Clienti = 200;
// The zip on disk, its journal row and the rows written by the floor all use this one name, so the
// supply in the journal and the file in TempDatiDaSdI match.
const QString Fornitura = QStringLiteral("FO.01234567890.2024141.1000.001.zip");

// An invoice to client c (an 11-digit VAT number of its own).
QByteArray FatturaACliente(int n, int c)
{
    // The LL is needed because the sum does not fit in 32 bits. Client 37 becomes 10000000037, and
    // with c from 0 to 199 the number keeps its eleven digits.
    const QByteArray cliente = QByteArray::number(10000000000LL + c);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<p:FatturaElettronica versione=\"FPR12\" "
           "xmlns:p=\"http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.2\">\n"
           "<FatturaElettronicaHeader><CedentePrestatore><DatiAnagrafici><IdFiscaleIVA><IdPaese>IT</IdPaese>"
           "<IdCodice>01234567897</IdCodice></IdFiscaleIVA></DatiAnagrafici></CedentePrestatore>"
           "<CessionarioCommittente><DatiAnagrafici><IdFiscaleIVA><IdPaese>IT</IdPaese><IdCodice>" +
           cliente +
           "</IdCodice></IdFiscaleIVA></DatiAnagrafici></CessionarioCommittente></FatturaElettronicaHeader>\n"
           "<FatturaElettronicaBody><DatiGenerali><DatiGeneraliDocumento><Numero>" +
           QByteArray::number(n) +
           "</Numero></DatiGeneraliDocumento></DatiGenerali></FatturaElettronicaBody>\n"
           "</p:FatturaElettronica>\n";
}

// Adds the routing's folders and its supply to the database and local folder of banco(). It
// follows the same pattern: Azzera first, then Corsa or Pavimento, and pronto set only at the end.
struct BancoInstradamento
{
    QString locale, fornitura, estratti, pavimento;
    bool pronto = false;

    BancoInstradamento()
    {
        // Without the hub's database and folders there is nothing to build on, so a failure in
        // Banco shows up here as a bench not ready.
        if (!banco().pronto)
            return;
        locale = banco().locale;
        for (const char *c : {"TempDatiDaSdI", "FileFOXml", "FEDaInviare", "TempDatiVersoClienti",
                              "StoricoDatiVersoClienti", "EsitiFlussi", "XMLDaClienti"})
            QDir().mkpath(locale + QString::fromLatin1(c));
        fornitura = banco().radice + QStringLiteral("fornitura/");
        estratti = banco().radice + QStringLiteral("estratti/");
        pavimento = banco().radice + QStringLiteral("pavimento/");
        for (const QString &c : {fornitura, estratti, pavimento})
            QDir().mkpath(c);
        // n runs from 1, so file 201 goes to client 1 again and file 2,000 to client 0. The
        // five-digit padding in the name makes alphabetical order equal to the order of n.
        for (int n = 1; n <= FileFornitura; ++n) {
            QFile f(estratti + QStringLiteral("IT01234567897_%1.xml").arg(n, 5, 10, QLatin1Char('0')));
            if (!f.open(QIODevice::WriteOnly))
                return;
            f.write(FatturaACliente(n, n % Clienti));
            f.close();
            tqSistema::ComprimiFile(fornitura + Fornitura, f.fileName());
        }
        pronto = true;
    }

    // The supply fetched again, nothing routed.
    void Azzera() const
    {
        // Empties the same three tables as Banco::Azzera, because the two benches share one
        // database, and leaves a single supply row, not yet treated. The floor relies on that
        // single row.
        auto hub = tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneHub);
        tg::Transazione t(hub);
        hub->Esegui(QStringLiteral("DELETE FROM DiarioFlussiGestioneSDIDettagli"));
        hub->Esegui(QStringLiteral("DELETE FROM DiarioFlussiGestioneSDI"));
        hub->Esegui(QStringLiteral("DELETE FROM DiarioFlussiWeb"));
        hub->Esegui(QStringLiteral("INSERT INTO DiarioFlussiGestioneSDI (DataOraSDI, TipoFlussoSDI, NomeFileSDI, "
                                   "TrattatoVersoCliente) VALUES ('2024-05-20 10:00:00', 2, ?, 0)"),
                    {Fornitura});
        t.commit();
        // TempDatiDaSdI is emptied with the others and gets its zip back at the end; the copy
        // would fail over a file still there.
        for (const char *c : {"FileFOXml", "TempDatiVersoClienti", "StoricoDatiVersoClienti", "TempDatiDaSdI"}) {
            const QString d = locale + QString::fromLatin1(c) + QLatin1Char('/');
            for (const QString &f : QDir(d).entryList(QDir::Files | QDir::Hidden))
                QFile::remove(d + f);
        }
        for (const QString &f : QDir(pavimento).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(pavimento + f);
        QFile::copy(fornitura + Fornitura, locale + QStringLiteral("TempDatiDaSdI/") + Fornitura);
    }

    // Returns the number of zips made for the clients. One is expected for each invoice, so
    // BM_Instradamento compares it with 2,000 and not with the number of clients.
    int Corsa() const
    {
        const AcquisizioneSdI::EsitoInstradamento r =
            AcquisizioneSdI::Instrada(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneHub), QDate(2024, 5, 20),
                                      QDateTime(QDate(2024, 5, 20), QTime(10, 0)));
        return int(r.zip.size());
    }

    // The floor, made of the libraries alone: the supply unpacked by
    // libzip, each file copied to FileFOXml and zipped alone by libzip, the
    // zip copied to the history, two inserts per file and the supply's mark
    // by statements prepared once, in one transaction. False when a zip failed.
    bool Pavimento() const
    {
        // The supply is unpacked into a subfolder of the floor's own folder, so the single files
        // do not mix with the zips C1.zip, C2.zip and so on written beside it.
        const QString lavoro = pavimento + QStringLiteral("lavoro/");
        QStringList nomi = SoloLibrerie::Estrai(locale + QStringLiteral("TempDatiDaSdI/") + Fornitura, lavoro);
        nomi.sort();
        int n = 0;
        for (const QString &f : std::as_const(nomi)) {
            QFile::copy(lavoro + f, locale + QStringLiteral("FileFOXml/") + f);
            const QString zip = QStringLiteral("C%1.zip").arg(++n);
            if (!SoloLibrerie::Comprimi(pavimento + zip, {{f, lavoro + f}}))
                return false;
            QFile::copy(pavimento + zip, locale + QStringLiteral("StoricoDatiVersoClienti/") + zip);
        }
        // The database is opened after all the file work, so the write lock is held only for the
        // inserts and not for 2,000 compressions.
        auto db = SoloLibrerie::ApriComeLaConnessione(*tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneHub));
        SQLite::Transaction t(*db, SQLite::TransactionBehavior::IMMEDIATE);
        // No WHERE is needed, as Azzera leaves one supply in the table; for the same reason
        // MAX(ID) below is the id of that supply.
        db->exec("UPDATE DiarioFlussiGestioneSDI SET TrattatoVersoCliente = 1");
        const int64_t idFornitura = db->execAndGet("SELECT MAX(ID) FROM DiarioFlussiGestioneSDI").getInt64();
        SQLite::Statement web(*db, "INSERT INTO DiarioFlussiWeb (DataOraWeb, TipoFlussoCliente, NomeFileClienteWeb, "
                                   "NomeFileSDIWeb, IdentificativoFiscaleClienteWeb) VALUES "
                                   "('2024-05-20 10:00:00', 1, ?, ?, '10000000001')");
        SQLite::Statement dettaglio(*db, "INSERT INTO DiarioFlussiGestioneSDIDettagli (IDDiarioFlussiGestioneSDI, "
                                         "NomeFileCliente, NomeFileOriginaleSDI) VALUES (?, ?, ?)");
        // Converted once, outside the loop, since the name is the same for all the files.
        const std::string nomeFornitura = Fornitura.toStdString();
        for (const QString &f : std::as_const(nomi)) {
            const std::string nome = f.toStdString();
            web.bind(1, nome);
            web.bind(2, nomeFornitura);
            web.exec();
            web.reset();
            dettaglio.bind(1, idFornitura);
            dettaglio.bind(2, nome);
            dettaglio.bind(3, nome);
            dettaglio.exec();
            dettaglio.reset();
        }
        t.commit();
        // Part of the measured time. It also clears the way for the next turn, because Azzera
        // removes files from pavimento but does not go into its subfolders.
        QDir(lavoro).removeRecursively();
        // Also false when the archive gave a different number of files, so a floor that did too
        // little work is not used for the comparison.
        return nomi.size() == FileFornitura;
    }
};

// Built at the first call from BM_Instradamento, and it builds banco() first if that does not
// exist yet.
BancoInstradamento &bancoInstradamento()
{
    static BancoInstradamento b;
    return b;
}

// Takes turns as BM_Rapporto does, with the routing in place of the sending and a goal of 2.0.
// Each turn resets twice, since the run and the floor both change the journal and fill the same
// folders.
void BM_Instradamento(benchmark::State &state)
{
    if (!bancoInstradamento().pronto) {
        state.SkipWithError("fornitura non preparata");
        Obiettivi::NonMisurato("instradamento_sdi", "fornitura non preparata");
        return;
    }
    using Orologio = std::chrono::steady_clock;
    std::chrono::duration<double, std::milli> corsa{0}, pavimento{0};
    for (auto _ : state) {
        bancoInstradamento().Azzera();
        const auto a = Orologio::now();
        const int fatti = bancoInstradamento().Corsa();
        const auto b = Orologio::now();
        bancoInstradamento().Azzera();
        const auto c = Orologio::now();
        const bool floor = bancoInstradamento().Pavimento();
        const auto d = Orologio::now();
        // Fewer or more than one zip per invoice, or a failed floor, marks the bench as failed,
        // and the goal is then reported as not measured.
        if (fatti != FileFornitura || !floor)
            state.SkipWithError("zip mancanti");
        corsa += b - a;
        pavimento += d - c;
    }
    const double giri = double(state.iterations());
    state.counters["ms_corsa"] = corsa.count() / giri;
    state.counters["ms_pavimento"] = pavimento.count() / giri;
    state.counters["rapporto"] = corsa.count() / pavimento.count();
    if (state.error_occurred())
        Obiettivi::NonMisurato("instradamento_sdi", "zip mancanti");
    else
        Obiettivi::Rapporto("instradamento_sdi", corsa.count() / giri, pavimento.count() / giri, 2.0, "ms");
}

} // namespace

// The number of iterations is fixed at two for both benches; otherwise the library would choose it
// from its own time, which includes the resets.
BENCHMARK(BM_Instradamento)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Rapporto)->Unit(benchmark::kMillisecond)->Iterations(2);

int main(int argc, char **argv)
{
    // Comes before the application object and before anything is built by the benches, so that the
    // setting is in place for their allocations.
    Allocatore::Imposta();
    // The signing and encryption wait for openssl in an event loop.
    QCoreApplication app(argc, argv);
    // The benches run while app is still alive, and the value returned becomes the exit code of
    // the process.
    return Obiettivi::Esegui(argc, argv);
}
