// The e-invoice writer over a company database built by the schema engine:
// 10,000 invoices of 5 lines (a 22 % service, a 10 % service, an N2.2 line at
// 0 %, two 22 % lines), each with a pension fund (4 % on the services, its own
// VAT row), a withholding of 20 %, payment by bank transfer with its IBAN, to
// 500 customers with a seat and a recipient code.
//
// BM_Scrittura: writing alone, gathered records -> document bytes, against
// libxml2's xmlTextWriter writing documents of the same elements, values,
// lines and size (taken from our documents before the clock starts) in the
// same run. Goal: ours at most 2 times the xmlTextWriter time.
//
// BM_Generazione: the whole generation of every invoice without windows
// (gathering with its writes in one transaction, checks, assembly, schema
// check, file), in one thread: invoices per CPU-second (goal 2,000 or more)
// and per second of wall time. BM_GenerazioneParti times the same road step
// by step, to say where the time goes.
//
// Measured on this machine (Release, 8 cores shared with six other builds,
// load average 16 to 24). Writing, 10,000 documents of 6.3 kB: ours 211 us
// of CPU per document against xmlTextWriter's 70 (3.0 times; 2.4 by wall
// time): goal missed. Ours boxes every value in a QVariant, formats amounts
// and dates and normalises texts (xmlTextWriter is handed the values already
// formatted), tests each value for blanks with trimmed(), and builds UTF-16
// text that is then converted to UTF-8. Whole generation (2,000 invoices;
// 10,000 did not fit the time of the run): 72 invoices per CPU-second, 35
// per second of wall time: goal missed by far. Per invoice, CPU: gathering
// 13.3 ms (88 %), assembly 0.5 ms, schema check 0.5 ms, file 0.8 ms, checks
// 0.06 ms. The gathering's time is SQLite's: each of its many reads outside
// the transaction takes and drops the shared lock (fcntl, fstat of the
// journal), each recordset reads its table's description, and each
// generation's transaction creates, syncs and deletes the rollback journal.
#include "common/Connessione.h"
#include "common/Currency.h"
#include "common/Percorsi.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqSistema.h"
#include "database/mDittaInLinea.h"
#include "database/mStruttureMDB.h"
#include "sdi/CodiciFE.h"
#include "sdi/ControlliFE.h"
#include "sdi/GenerazioneFE.h"
#include "sdi/RaccoltaDatiFE.h"
#include "sdi/SchemaFE.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <libxml/xmlreader.h>
#include <libxml/xmlwriter.h>

#include <time.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace tg = tqGestioneTabelle;
using namespace mFatturaElettronica;

namespace {

// The invoices of the company; VELMORASTI_BENCH_FATTURE gives fewer for a quick look.
int Fatture()
{
    static const int n = qEnvironmentVariableIsSet("VELMORASTI_BENCH_FATTURE")
                             ? qEnvironmentVariableIntValue("VELMORASTI_BENCH_FATTURE")
                             : 10000;
    return n;
}
constexpr int Clienti = 500;
const QString CodiceAzienda = QStringLiteral("0001");
const QString CodiceFiscaleAzienda = QStringLiteral("01234567890");

double SecondiCpuThread()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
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

// A data folder with one company in line: its e-invoice and billing data,
// the VAT codes, the customers and the invoices with their e-invoice rows.
// The program folder is the build's bin/ (code tables and schemas).
struct AziendaFatture
{
    QTemporaryDir dir;
    std::vector<qint32> elettroniche;

    AziendaFatture()
    {
        const QString ditte = dir.path() + QStringLiteral("/DIT/");
        const QString azienda = ditte + CodiceAzienda + QLatin1Char('/');
        QDir().mkpath(azienda + QStringLiteral("FatturePA"));
        QDir().mkpath(azienda + QStringLiteral("Allegati"));
        QDir().mkpath(dir.path() + QStringLiteral("/temp"));
        tg::Percorso(tg::PercorsoProgramma, QStringLiteral(VELMORASTI_BINARY_DIR "/bin/"));
        tg::Percorso(tg::PercorsoTemporaneo, dir.path() + QStringLiteral("/temp/"));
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
        for (int f = 0; f < Fatture(); ++f) {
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
    }
    ~AziendaFatture()
    {
        tqSistema::ImpostaRisponditoreMessaggi({});
        tg::ChiudiDatabase(mDittaInLinea::ConnessioneAzienda);
        tg::ChiudiDatabase(QStringLiteral("dbTabelle"));
    }
    std::shared_ptr<tg::Connessione> db() const { return tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda); }
    QString cartellaFile() const { return tg::Percorso(tg::PercorsoFatturePA, QString()); }

    int messaggi = 0;
    QString primoMessaggio;
};

AziendaFatture &Azienda()
{
    static AziendaFatture a;
    return a;
}

// ---- The same documents through xmlTextWriter ----

// A document as a list of writer calls: one per line of ours (start tag with
// its attributes, data element with its value, end tag).
struct Evento
{
    enum Tipo : quint8 { Apri, Elemento, Chiudi } tipo;
    int nome; // index into Nomi()
    std::string valore;
    std::vector<std::pair<std::string, std::string>> attributi;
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

std::vector<Evento> Eventi(const QByteArray &documento)
{
    std::vector<Evento> eventi;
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
        if (tipo == XML_READER_TYPE_ELEMENT) {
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
        } else if (tipo == XML_READER_TYPE_END_ELEMENT) {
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
    return eventi;
}

// The document of those calls, with our line ends, as bytes.
QByteArray ScriviConXmlTextWriter(const std::vector<Evento> &eventi)
{
    static const xmlChar *const fineRiga = reinterpret_cast<const xmlChar *>("\r\n");
    xmlBufferPtr buffer = xmlBufferCreate();
    xmlTextWriterPtr w = xmlNewTextWriterMemory(buffer, 0);
    xmlTextWriterStartDocument(w, "1.0", "UTF-8", nullptr);
    const auto nome = [](int n) { return reinterpret_cast<const xmlChar *>(Nomi()[size_t(n)].c_str()); };
    for (const Evento &e : eventi) {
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
    xmlTextWriterEndDocument(w);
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
    AziendaFatture &azienda = Azienda();
    // Gathered with the transaction rolled back: the database stays as built.
    std::vector<RecordFattura> record;
    record.reserve(azienda.elettroniche.size());
    for (qint32 id : azienda.elettroniche)
        record.push_back(LeggiDatiFattura(azienda.db(), id, false));
    std::vector<std::vector<Evento>> eventi;
    eventi.reserve(record.size());
    for (const RecordFattura &r : record)
        eventi.push_back(Eventi(ScriviNostro(r)));

    for (auto _ : state) {
        qint64 byteNostri = 0, byteLibxml = 0;
        QElapsedTimer t;
        t.start();
        const double c0 = SecondiCpuThread();
        for (const RecordFattura &r : record)
            byteNostri += ScriviNostro(r).size();
        const double nostroCpu = SecondiCpuThread() - c0;
        const double nostro = t.nsecsElapsed() / 1e9;
        t.restart();
        const double c1 = SecondiCpuThread();
        for (const auto &e : eventi)
            byteLibxml += ScriviConXmlTextWriter(e).size();
        const double libxmlCpu = SecondiCpuThread() - c1;
        const double libxml = t.nsecsElapsed() / 1e9;

        state.counters["documenti"] = double(record.size());
        state.counters["nostro_us_doc"] = nostroCpu * 1e6 / double(record.size());
        state.counters["xmlTextWriter_us_doc"] = libxmlCpu * 1e6 / double(record.size());
        state.counters["rapporto_cpu"] = nostroCpu / libxmlCpu;
        state.counters["rapporto_parete"] = nostro / libxml;
        state.counters["byte_doc_nostro"] = double(byteNostri) / double(record.size());
        state.counters["byte_doc_xmlTextWriter"] = double(byteLibxml) / double(record.size());
    }
}
BENCHMARK(BM_Scrittura)->Unit(benchmark::kSecond)->Iterations(1);

// Every invoice generated as the register does, without a window after it.
void BM_Generazione(benchmark::State &state)
{
    AziendaFatture &azienda = Azienda();
    for (auto _ : state) {
        azienda.messaggi = 0;
        QElapsedTimer t;
        t.start();
        const double c0 = SecondiCpuThread();
        for (qint32 id : azienda.elettroniche)
            GeneraFatturaElettronica(id, false, 2);
        const double cpu = SecondiCpuThread() - c0;
        const double parete = t.nsecsElapsed() / 1e9;
        const int file = int(QDir(azienda.cartellaFile()).entryList({QStringLiteral("*.xml")}, QDir::Files).size());
        state.counters["fatture"] = double(azienda.elettroniche.size());
        state.counters["fatture_per_s_cpu"] = double(azienda.elettroniche.size()) / cpu;
        state.counters["fatture_per_s_parete"] = double(azienda.elettroniche.size()) / parete;
        state.counters["cpu_s"] = cpu;
        state.counters["parete_s"] = parete;
        if (azienda.messaggi > 0 || file != int(azienda.elettroniche.size())) {
            static std::string errore;
            errore = "file " + std::to_string(file) + ", messaggi " + std::to_string(azienda.messaggi) + ": " +
                     azienda.primoMessaggio.left(300).toStdString();
            state.SkipWithError(errore.c_str());
        }
    }
}
BENCHMARK(BM_Generazione)->Unit(benchmark::kSecond)->Iterations(1);

// The same road, step by step (CPU seconds of the thread per step).
void BM_GenerazioneParti(benchmark::State &state)
{
    AziendaFatture &azienda = Azienda();
    for (auto _ : state) {
        double raccolta = 0, controlli = 0, composizione = 0, schema = 0, file = 0;
        int difetti = 0;
        const auto misura = [](double &somma, auto &&f) {
            const double c = SecondiCpuThread();
            f();
            somma += SecondiCpuThread() - c;
        };
        const QString cartella = azienda.dir.filePath(QStringLiteral("parti/"));
        QDir().mkpath(cartella);
        CodiciFE codici;
        misura(controlli, [&] { codici = CodiciFE::Carica(tg::ConnessioneCondivisa(QStringLiteral("dbTabelle"))); });
        for (qint32 id : azienda.elettroniche) {
            RecordFattura r;
            QString anomalie;
            QByteArray dati;
            misura(raccolta, [&] { r = LeggiDatiFattura(azienda.db(), id, true); });
            misura(controlli, [&] { anomalie = ControllaFatturaElettronica(r, codici); });
            misura(composizione, [&] { dati = ScriviNostro(r); });
            misura(schema, [&] { difetti += int(DifettiSchema(dati).size()); });
            misura(file, [&] {
                QSaveFile f(cartella + r.NomeFile);
                if (f.open(QIODevice::WriteOnly) && f.write(dati) == dati.size())
                    f.commit();
            });
            if (!anomalie.isEmpty())
                ++difetti;
        }
        const double n = double(azienda.elettroniche.size());
        state.counters["raccolta_us"] = raccolta * 1e6 / n;
        state.counters["controlli_us"] = controlli * 1e6 / n;
        state.counters["composizione_us"] = composizione * 1e6 / n;
        state.counters["schema_us"] = schema * 1e6 / n;
        state.counters["file_us"] = file * 1e6 / n;
        state.counters["difetti"] = difetti;
    }
}
BENCHMARK(BM_GenerazioneParti)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
