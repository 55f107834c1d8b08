// What the consultation folder costs over the invoice layouts it calls: a
// year of 1,000 issued invoices (three lines, two VAT rows, each with its
// e-invoice file of about 4 kB) made into a consultation folder (a PDF per
// document, the byte copy and the styled copy of each e-invoice, the index
// page), against the layouts alone writing the same 1,000 PDFs into a
// folder, measured before and after the folder in the same run (the load of
// the machine moves). Goal: the folder's documents per second at least 0.8
// of the layouts' alone, by processor time.
//
// Measured on this machine (8 cores shared with other builds and tests): the
// folder 79.8-88.5 documents per processor second against the layouts'
// 92.4-93.5 (ratio 0.85-0.96). Writing the copies through the shared-folder
// file layer (a temporary file and a disk sync for each) first gave 0.85 with
// far longer elapsed times: the folder's own files are now written plainly,
// the e-invoices still read as files of the shared folder.
#include "archiving/CartellaConsultazione.h"
#include "archiving/SelezioneArchiviazione.h"
#include "common/Allocatore.h"
#include "common/Recordset.h"
#include "common/ValoriSessione.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqVersioni.h"
#include "database/mDittaInLinea.h"
#include "database/mStruttureMDB.h"
#include "invoicing/ServiziFatturazione.h"
#include "printing/StampaFatture.h"

#include "support/Obiettivi.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <ctime>

namespace {

namespace tg = tqGestioneTabelle;
namespace sa = SelezioneArchiviazione;

constexpr int Documenti = 1000;
const QString CodiceAzienda = QStringLiteral("0001");

double SecondiCpu()
{
    return double(std::clock()) / CLOCKS_PER_SEC;
}

struct Tempi
{
    double secondi = 0;
    double secondiCpu = 0;
};

struct Cronometro
{
    QElapsedTimer t;
    double cpu = SecondiCpu();
    Cronometro() { t.start(); }
    Tempi fermo() const { return {double(t.nsecsElapsed()) / 1e9, SecondiCpu() - cpu}; }
};

QString NomeFile(int n)
{
    return QStringLiteral("IT01234567890_%1.xml").arg(n, 5, 10, QLatin1Char('0'));
}

QByteArray Fattura(int n)
{
    QByteArray linee;
    for (int r = 1; r <= 3; ++r)
        linee += "<DettaglioLinee><NumeroLinea>" + QByteArray::number(r) +
                 "</NumeroLinea><Descrizione>Consulenza contabile e fiscale del mese, riga " + QByteArray::number(r) +
                 "</Descrizione><Quantita>1.00</Quantita><PrezzoUnitario>100.00</PrezzoUnitario>"
                 "<PrezzoTotale>100.00</PrezzoTotale><AliquotaIVA>22.00</AliquotaIVA></DettaglioLinee>\n";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<p:FatturaElettronica versione=\"FPR12\" xmlns:p=\"http://ivaservizi.agenziaentrate.gov.it/docs/xsd/"
           "fatture/v1.2\"><FatturaElettronicaHeader><DatiTrasmissione><IdTrasmittente><IdPaese>IT</IdPaese>"
           "<IdCodice>01234567890</IdCodice></IdTrasmittente><ProgressivoInvio>" +
           QByteArray::number(n) +
           "</ProgressivoInvio><FormatoTrasmissione>FPR12</FormatoTrasmissione><CodiceDestinatario>0000000"
           "</CodiceDestinatario></DatiTrasmissione><CedentePrestatore><DatiAnagrafici><Anagrafica><Denominazione>"
           "Studio Esempio S.r.l.</Denominazione></Anagrafica></DatiAnagrafici></CedentePrestatore>"
           "<CessionarioCommittente><DatiAnagrafici><Anagrafica><Denominazione>Cliente di prova " +
           QByteArray::number(n) +
           " S.r.l.</Denominazione></Anagrafica></DatiAnagrafici><Sede><Indirizzo>Via Roma 1</Indirizzo><CAP>00100"
           "</CAP><Comune>Roma</Comune><Nazione>IT</Nazione></Sede></CessionarioCommittente>"
           "</FatturaElettronicaHeader><FatturaElettronicaBody><DatiGenerali><DatiGeneraliDocumento><TipoDocumento>"
           "TD01</TipoDocumento><Divisa>EUR</Divisa><Data>2026-03-15</Data><Numero>" +
           QByteArray::number(n) + "</Numero></DatiGeneraliDocumento></DatiGenerali><DatiBeniServizi>\n" + linee +
           "<DatiRiepilogo><AliquotaIVA>22.00</AliquotaIVA><ImponibileImporto>300.00</ImponibileImporto><Imposta>"
           "66.00</Imposta></DatiRiepilogo></DatiBeniServizi></FatturaElettronicaBody></p:FatturaElettronica>\n";
}

// A data folder with one company of 1,000 invoices of 2026, each to its own
// customer, each with its e-invoice file and register row; the two invoice
// stylesheets in the program folder.
struct AziendaArchivio
{
    QTemporaryDir dir;
    QList<sa::DocumentoArchivio> documenti;

    QString programma() const { return dir.path() + QStringLiteral("/programma/"); }
    QString fatturePA() const { return dir.path() + QStringLiteral("/FatturePA/"); }

    AziendaArchivio()
    {
        const QString ditte = dir.path() + QStringLiteral("/DIT/");
        QDir().mkpath(ditte + CodiceAzienda);
        QDir().mkpath(programma());
        QDir().mkpath(fatturePA());
        for (const char *foglio : {"fatturapa_v1.2.2.xsl", "fatturaordinaria_v1.2.2.xsl", "FatturaComune.xsl"})
            QFile::copy(QStringLiteral(VELMORASTI_BINARY_DIR "/bin/") + QString::fromLatin1(foglio),
                        programma() + QString::fromLatin1(foglio));
        tg::Percorso(tg::PercorsoProgramma, programma());
        tg::Percorso(tg::PercorsoDitte, ditte);
        tg::Percorso(tg::PercorsoAzienda, ditte + CodiceAzienda + QLatin1Char('/'));
        tg::Percorso(tg::PercorsoFatturePA, fatturePA());
        if (!mStruttureMDB::StrutturaAzienda(CodiceAzienda, QStringLiteral("Velmorasti"), true))
            throw std::runtime_error("struttura");
        if (!tg::ApriDatabase(tg::PercorsoAzienda, QStringLiteral("Velmorasti"), mDittaInLinea::ConnessioneAzienda))
            throw std::runtime_error("apertura");
        auto c = tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda);
        c->IniziaTransazione();
        c->Esegui(QStringLiteral("INSERT INTO DatiStudio (Sigla, Denominazione, Piede1, IntestazioneColonna1) VALUES "
                                 "('S1', 'Studio Esempio S.r.l.', 'Studio Esempio S.r.l. - Via Verdi, 10 - Roma', "
                                 "'Descrizione')"));
        const QString s22 = QStringLiteral("   22");
        for (int f = 1; f <= Documenti; ++f) {
            const qint64 codice = 100 + f;
            const QString nome = QStringLiteral("Cliente di prova %1 S.r.l.").arg(f);
            c->Esegui(QStringLiteral("INSERT INTO Rubrica (Codice, RagioneSociale, PartitaIva, ChiaveRicerca) "
                                     "VALUES (?, ?, ?, ?)"),
                      {codice, nome, QStringLiteral("0%1").arg(1234567000 + f), nome.toUpper()});
            const qint64 idRubrica = c->Valore(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
            c->Esegui(QStringLiteral("INSERT INTO RubricaSedi (IDRubrica, TipoSede, Indirizzo, CAP, Comune, Provincia) "
                                     "VALUES (?, 0, 'Via Roma 1', '00100', 'Roma', 'RM')"),
                      {idRubrica});
            c->Esegui(QStringLiteral("INSERT INTO FattureEmesse (codRubrica, NumeroDocumento, DataDocumento, Importo, "
                                     "CodiceIncasso, PartitaChiusa, Imponibile, Iva, TotaleAltriAddebiti, Cassa1, "
                                     "Cassa2, RitenutaAcconto, AltraRitenuta, ImportoScontoCassa, SegnoMovimento, "
                                     "Sezionale) VALUES (?, ?, '2026-03-15', ?, '', 0, ?, ?, 0, 0, 0, 0, 0, 0, 1, 0)"),
                      {codice, f, Currency::daUnita(366).comeVariant(), Currency::daUnita(300).comeVariant(),
                       Currency::daUnita(66).comeVariant()});
            const qint32 id = qint32(c->Valore(QStringLiteral("SELECT last_insert_rowid()")).toLongLong());
            for (int r = 0; r < 3; ++r)
                c->Esegui(
                    QStringLiteral("INSERT INTO ImportiDaFatturare (IDFatturaEmessa, IDFatturaProForma, codRubrica, "
                                   "codSiglaPrestazione, CodSiglaIva, CodPianoDeiConti, RigaInFattura, Importo, "
                                   "AliquotaIva, TipoAddebito, RichiestaQuantita, Quantita, ImportoUnitario, "
                                   "OrdineRighe) VALUES (?, 0, ?, 'CONS', ?, 'R01', ?, ?, ?, 0, 0, ?, ?, ?)"),
                    {id, codice, s22, QStringLiteral("Consulenza contabile e fiscale del mese, riga %1").arg(r + 1),
                     Currency::daUnita(100).comeVariant(), Currency::daUnita(22).comeVariant(),
                     Currency::daUnita(1).comeVariant(), Currency::daUnita(100).comeVariant(), r});
            c->Esegui(QStringLiteral("INSERT INTO FattureEmesseDettaglioIva (IDFatturaEmessa, CodSiglaIva, "
                                     "CodPianoDeiConti, Imponibile, AliquotaIva, Iva) VALUES (?, ?, 'R01', ?, ?, ?)"),
                      {id, s22, Currency::daUnita(300).comeVariant(), Currency::daUnita(22).comeVariant(),
                       Currency::daUnita(66).comeVariant()});
            c->Esegui(QStringLiteral("INSERT INTO FattureElettroniche (IDFatturaEmessa, NomeFile) VALUES (?, ?)"),
                      {id, NomeFile(f)});
            QFile xml(fatturePA() + NomeFile(f));
            if (!xml.open(QIODevice::WriteOnly) || xml.write(Fattura(f)) < 0)
                throw std::runtime_error("xml");
        }
        c->ConfermaTransazione();

        mDittaInLinea::DatiAziendaInLinea d;
        d.TitoloFattura = QStringLiteral("Fattura");
        d.TitoloFatturaSezionale = QStringLiteral("Fattura");
        d.TitoloNotaCredito = QStringLiteral("Nota di credito");
        d.TitoloProForma = QStringLiteral("Fattura pro-forma");
        d.TitoloIntegrazione = QStringLiteral("Fattura di Integrazione");
        d.IdCodiceAzienda = QStringLiteral("01234567890");
        mDittaInLinea::AggiornaDatiAzienda(d, QStringLiteral("Studio Esempio S.r.l."));
        mDittaInLinea::ValoreSessione(QStringLiteral("StampaLogo"), false);
        ServiziFatturazione::Attivi().StampaFattura = StampaFatture::StampaFattura;
        documenti = sa::LetturaArchiviazione(c).Documenti({.anno = 2026});
    }
    ~AziendaArchivio() { tg::ChiudiDatabase(mDittaInLinea::ConnessioneAzienda); }
};

// The layouts alone: each document laid out to the temporary PDF and moved into cartella.
Tempi SoloLayout(const AziendaArchivio &a, const QString &cartella)
{
    QDir().mkpath(cartella);
    const sa::Titoli titoli = sa::TitoliAziendaInLinea();
    const QString allegato = tqVersioni::CartellaTemp() + ServiziFatturazione::NomeFileAllegato;
    const Cronometro t;
    for (const sa::DocumentoArchivio &d : a.documenti) {
        mDittaInLinea::ValoreSessione(QStringLiteral("DescrizioneDocumento"), sa::TitoloDocumento(d, titoli));
        ServiziFatturazione::StampaDocumento s;
        s.nID = d.id;
        s.lPdf = true;
        s.lCartellaConsultazione = true;
        StampaFatture::StampaFattura(s);
        QFile::rename(allegato, cartella + sa::NomePdfConsultazione(sa::TitoloDocumento(d, titoli), d));
    }
    return t.fermo();
}

void BM_CartellaConsultazione(benchmark::State &state)
{
    std::unique_ptr<AziendaArchivio> a;
    try {
        a = std::make_unique<AziendaArchivio>();
    } catch (const std::exception &e) {
        state.SkipWithError(e.what());
        Obiettivi::NonMisurato("consultation_vs_layouts", e.what());
        return;
    }
    int giro = 0;
    for (auto _ : state) {
        const QString base = a->dir.path() + QStringLiteral("/giro%1/").arg(++giro);
        const Tempi prima = SoloLayout(*a, base + QStringLiteral("layout1/"));

        CartellaConsultazione::Parametri p;
        p.cartella = base + QStringLiteral("Consultazione/");
        p.cartellaFE = a->fatturePA();
        p.cartellaFogli = a->programma();
        p.nomeAzienda = QStringLiteral("Studio Esempio S.r.l.");
        p.idCodice = QStringLiteral("01234567890");
        p.anno = QStringLiteral("2026");
        p.dal = QStringLiteral("1");
        p.al = QString::number(Documenti);
        p.versione = tqVersioni::VersioneProgramma();
        p.sito = QStringLiteral("https://www.esempio.it");
        p.attendi = [] { QCoreApplication::processEvents(); };
        const Cronometro t;
        int n = 0;
        try {
            n = CartellaConsultazione::Crea(p, a->documenti);
        } catch (const std::exception &e) {
            state.SkipWithError(e.what());
            Obiettivi::NonMisurato("consultation_vs_layouts", e.what());
            break;
        }
        const Tempi cartella = t.fermo();
        const Tempi dopo = SoloLayout(*a, base + QStringLiteral("layout2/"));

        const int pdf = int(QDir(p.cartella + QStringLiteral("PDF")).entryList(QDir::Files).size());
        if (n != Documenti || pdf != Documenti) {
            state.SkipWithError("la cartella non contiene un PDF per documento");
            Obiettivi::NonMisurato("consultation_vs_layouts", "la cartella non contiene un PDF per documento");
            break;
        }
        const double cartellaCpu = Documenti / cartella.secondiCpu;
        const double layoutCpu = 2 * Documenti / (prima.secondiCpu + dopo.secondiCpu);
        state.counters["cartella_doc_s"] = Documenti / cartella.secondi;
        state.counters["layout_doc_s"] = 2 * Documenti / (prima.secondi + dopo.secondi);
        state.counters["cartella_doc_s_cpu"] = cartellaCpu;
        state.counters["layout_doc_s_cpu"] = layoutCpu;
        state.counters["rapporto_cpu"] = cartellaCpu / layoutCpu;
        Obiettivi::Rapporto("consultation_vs_layouts", cartellaCpu, layoutCpu, 0.8, "documents/s CPU",
                            Obiettivi::Verso::AlMeno);
    }
}
BENCHMARK(BM_CartellaConsultazione)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Allocatore::Imposta();
    QApplication app(argc, argv);
    return Obiettivi::Esegui(argc, argv);
}
