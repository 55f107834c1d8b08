// What the consultation folder costs against the libraries alone: a year of
// 1,000 issued invoices (three lines, two VAT rows, each with its e-invoice
// file of about 4 kB) made into a consultation folder (a PDF per document,
// the byte copy and the styled copy of each e-invoice, the index page),
// against a floor made of the libraries alone doing the same work
// (PavimentoCartella: the rows by statements prepared through SQLiteCpp, the
// page of each document drawn by QPdfWriter with the invoice layout's texts
// in its fonts, the copies written by QFile, the index row from the file read
// by libxml2), measured before and after the folder in the same run (the
// load of the machine moves). Goal: the folder's documents per second at
// least 0.8 of the floor's, by processor time.
//
// Measured before against the program's own layouts (8 cores shared with
// other builds and tests): the folder 79.8-88.5 documents per processor
// second against the layouts' 92.4-93.5 (ratio 0.85-0.96). Writing the
// copies through the shared-folder file layer (a temporary file and a disk
// sync for each) first gave 0.85 with far longer elapsed times: the folder's
// own files are now written plainly, the e-invoices still read as files of
// the shared folder.
//
// Against the libraries-alone floor (three rounds, 8 cores shared with other
// builds): the folder 67.7-78.3 documents per processor second against the
// floor's 194-248 (ratio 0.30-0.35; again 0.31-0.32 before the changes
// below). Where the folder's time went (perf): the end of each PDF, QPdfWriter
// embedding its fonts, 53%; the progress window the print engine opened and
// painted for each document 16%; the layout's texts measured and shaped 12%;
// the new files' inodes 8%; the document's rows 4%; the index row and the
// copies of the e-invoice under 3%.
//
// The floor's page drew every text in one font (Liberation Sans at 10
// points), so its PDF embedded one font where the invoice layout's embeds
// two (Liberation Sans and Liberation Sans Bold: the addressee, the title
// line and the totals are bold), and the embedding alone was 81% of the
// floor's time. The floor now draws the layout's texts in the layout's fonts
// and sizes (7, 8 and 11 points, regular and bold where the layout has them),
// its boxes and lines, and measures what it aligns: its PDF embeds the same
// two fonts and is of the same size (16.5 kB). Alone, this gave 0.61 (85
// documents per processor second against 139). Then the run shows one
// progress window for the whole folder instead of one per document's print
// job (its Annulla stops the run after the document in hand), and the print
// engine keeps the widths it measured per font for the next jobs of the
// thread instead of per job: 0.83, 0.76, 0.80, 0.82, 0.84, 0.86 and 0.83 in
// seven rounds (the folder 106-118 documents per processor second against the
// floor's 128-146). A single document's rows then read with one place per
// key instead of a block's hundred. Three last rounds on a busier machine
// (load 4 to 7 on the 8 cores): 0.74, 0.82 and 0.94 (the folder 87-120
// documents per processor second against the floor's 118-127). What is left
// (perf): the two fonts' embedding, the same work as the floor's, about 70%
// of the folder's time; the new files' inodes (the copies of the e-invoices
// and the temporary attachment the layout writes), about 16% under that load
// against the floor's 3% for as many files, all of it in the kernel's
// allocator stepping over inodes freed moments before in the shared
// temporary file system (other builds make and delete their files there):
// the largest part of the rounds' spread; the document's rows read by the
// layout about 3%.
//
// Split by caller (perf, a quiet machine): both sides spend the same on the
// fonts' embedding (about 85% of the floor's time per document, the same
// glyphs and the same two fonts on both sides), the same on the compression
// of the pages. What the folder spent beyond the floor, about 11% of its
// samples: the print engine's temporary attachment written through a
// temporary file and a disk sync (fdatasync) before the folder renamed it
// into place, about two fifths of it; the document's rows read by the layout's
// statements; the new files' inodes. Rounds before: 0.82 and 0.83; with the
// attachment written in place: 0.89, 0.94 and 0.94 (the folder 132-139
// documents per processor second against the floor's 145-148).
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
#include "support/SoloLibrerie.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <SQLiteCpp/Statement.h>
#include <benchmark/benchmark.h>
#include <libxml/xmlreader.h>

#include <cmath>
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

// ---- The floor, made of the libraries alone ----

// Ten-thousandths as "#,##0.00" (the hundredths cut, as the files' amounts
// have none below them).
QString Euro(qint64 decimillesimi)
{
    static const QLocale italiano(QLocale::Italian);
    const qint64 centesimi = decimillesimi / 100;
    const qint64 a = centesimi < 0 ? -centesimi : centesimi;
    return (centesimi < 0 ? QStringLiteral("-") : QString()) + italiano.toString(a / 100) + QLatin1Char(',') +
           QString::number(a % 100).rightJustified(2, QLatin1Char('0'));
}

// The texts of an element of an e-invoice read by libxml2's reader, by the
// element's name (the first of each, and the sum of the VAT summaries).
struct DatiXml
{
    QByteArray formato, tipo, numero, data, denominazione, imponibile, imposta;
};

DatiXml LeggiXml(const QByteArray &documento)
{
    DatiXml d;
    xmlTextReaderPtr r =
        xmlReaderForMemory(documento.constData(), int(documento.size()), nullptr, "UTF-8", XML_PARSE_NONET);
    if (!r)
        return d;
    QByteArray elemento;
    bool cessionario = false;
    while (xmlTextReaderRead(r) == 1) {
        const int tipo = xmlTextReaderNodeType(r);
        const auto nome = QByteArray(reinterpret_cast<const char *>(xmlTextReaderConstLocalName(r)));
        if (tipo == XML_READER_TYPE_ELEMENT) {
            elemento = nome;
            if (nome == "CessionarioCommittente")
                cessionario = true;
        } else if (tipo == XML_READER_TYPE_END_ELEMENT && nome == "CessionarioCommittente") {
            cessionario = false;
        } else if (tipo == XML_READER_TYPE_TEXT) {
            const QByteArray v(reinterpret_cast<const char *>(xmlTextReaderConstValue(r)));
            QByteArray *campo = elemento == "FormatoTrasmissione"            ? &d.formato
                                : elemento == "TipoDocumento"                ? &d.tipo
                                : elemento == "Numero"                       ? &d.numero
                                : elemento == "Data"                         ? &d.data
                                : elemento == "Denominazione" && cessionario ? &d.denominazione
                                : elemento == "ImponibileImporto"            ? &d.imponibile
                                : elemento == "Imposta"                      ? &d.imposta
                                                                             : nullptr;
            if (campo && campo->isEmpty())
                *campo = v;
        }
    }
    xmlFreeTextReader(r);
    return d;
}

// A font of the page at 1200 dots per inch, with its measures.
struct Carattere
{
    QFont font;
    QFontMetricsF metrica;
    Carattere(double punti, bool grassetto) : font(QStringLiteral("Liberation Sans")), metrica(font)
    {
        font.setPixelSize(int(std::lround(punti * 1200 / 72.0)));
        font.setBold(grassetto);
        metrica = QFontMetricsF(font);
    }
};

// The folder by the libraries alone, per document: its rows read by
// statements prepared once through SQLiteCpp (the invoice, its customer and
// seat, its lines, its VAT rows, its register row), its page drawn with
// their texts in the invoice layout's fonts by QPdfWriter, its e-invoice file copied, its styled copy (the
// text with its stylesheet's instruction) written, its row of the index page
// made from the file read by libxml2; the stylesheets copied first and the
// index page written last. The number of documents.
int PavimentoCartella(const AziendaArchivio &a, const QString &cartella)
{
    for (const char *sotto : {"PDF", "XML", "XMLStampe"})
        QDir().mkpath(cartella + QString::fromLatin1(sotto));
    for (const char *foglio : {"fatturapa_v1.2.2.xsl", "fatturaordinaria_v1.2.2.xsl", "FatturaComune.xsl"})
        QFile::copy(a.programma() + QString::fromLatin1(foglio),
                    cartella + QStringLiteral("XMLStampe/") + QString::fromLatin1(foglio));
    auto db = SoloLibrerie::ApriComeLaConnessione(*tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda));
    SQLite::Statement studio(*db, "SELECT Denominazione, Piede1, IntestazioneColonna1 FROM DatiStudio LIMIT 1");
    studio.executeStep();
    const QString denominazione = QString::fromStdString(studio.getColumn(0).getString());
    const QString piede = QString::fromStdString(studio.getColumn(1).getString());
    const QString colonna = QString::fromStdString(studio.getColumn(2).getString());
    SQLite::Statement fattura(*db, "SELECT codRubrica, NumeroDocumento, DataDocumento, Importo, Imponibile, Iva "
                                   "FROM FattureEmesse WHERE ID = ?");
    SQLite::Statement cliente(*db, "SELECT ID, RagioneSociale, PartitaIva FROM Rubrica WHERE Codice = ?");
    SQLite::Statement sede(*db, "SELECT Indirizzo, CAP, Comune, Provincia FROM RubricaSedi WHERE IDRubrica = ? "
                                "ORDER BY TipoSede LIMIT 1");
    SQLite::Statement righe(*db, "SELECT RigaInFattura, Importo, AliquotaIva FROM ImportiDaFatturare "
                                 "WHERE IDFatturaEmessa = ? ORDER BY OrdineRighe, ID");
    SQLite::Statement iva(*db, "SELECT CodSiglaIva, Imponibile, Iva FROM FattureEmesseDettaglioIva "
                               "WHERE IDFatturaEmessa = ? ORDER BY ID");
    SQLite::Statement registro(*db, "SELECT NomeFile FROM FattureElettroniche WHERE IDFatturaEmessa = ?");
    const auto testo = [](SQLite::Statement &st, int c) { return QString::fromStdString(st.getColumn(c).getString()); };

    // The layout's fonts: Liberation Sans and Liberation Sans Bold, in its sizes.
    const double mm = 1200 / 25.4;
    const Carattere normale8(8, false), normale11(11, false), grassetto7(7, true), grassetto8(8, true),
        grassetto11(11, true);

    QString pagina = QStringLiteral("<HTML><HEAD><TITLE>Elenco</TITLE></HEAD><BODY><H1>") + denominazione +
                     QStringLiteral("</H1><TABLE>");
    int fatti = 0;
    for (const sa::DocumentoArchivio &d : a.documenti) {
        fattura.bind(1, d.id);
        if (!fattura.executeStep())
            return -1;
        const int64_t codice = fattura.getColumn(0).getInt64();
        const QString numero = testo(fattura, 1);
        const QString data = QDate::fromString(testo(fattura, 2).left(10), Qt::ISODate).toString(u"dd/MM/yyyy");
        const qint64 importo = fattura.getColumn(3).getInt64(), imponibile = fattura.getColumn(4).getInt64(),
                     imposta = fattura.getColumn(5).getInt64();
        fattura.reset();
        cliente.bind(1, codice);
        cliente.executeStep();
        const QString ragione = testo(cliente, 1), partitaIva = testo(cliente, 2);
        sede.bind(1, cliente.getColumn(0).getInt64());
        cliente.reset();
        sede.executeStep();
        const QString indirizzo = testo(sede, 0),
                      comune = testo(sede, 1) + QLatin1Char(' ') + testo(sede, 2) + QLatin1Char(' ') + testo(sede, 3);
        sede.reset();

        const QString nomePdf = QStringLiteral("Fattura %1.pdf").arg(d.id);
        {
            QPdfWriter w(cartella + QStringLiteral("PDF/") + nomePdf);
            w.setResolution(1200);
            w.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                        QPageLayout::Millimeter));
            QPainter p(&w);
            p.setPen(QPen(Qt::black, 0.2 * mm));
            // A text starting at x (1), ending there (2) or centred on it (3); where it ends, mm.
            const auto scrivi = [&](const Carattere &c, const QString &t, double x, double y, int allineamento = 1) {
                const double larghezza = c.metrica.horizontalAdvance(t);
                const double inizio = x * mm - (allineamento == 2 ? larghezza : allineamento == 3 ? larghezza / 2 : 0);
                p.setFont(c.font);
                p.drawText(QPointF(inizio, y * mm + c.metrica.ascent()), t);
                return (inizio + larghezza) / mm;
            };
            const auto linea = [&](double x1, double y1, double x2, double y2, bool riquadro) {
                if (riquadro)
                    p.drawRect(QRectF(QPointF(x1 * mm, y1 * mm), QPointF(x2 * mm, y2 * mm)));
                else
                    p.drawLine(QPointF(x1 * mm, y1 * mm), QPointF(x2 * mm, y2 * mm));
            };
            // The page header: the addressee box, the title line, the codes, the captions.
            linea(105, 50, 195, 80, true);
            linea(15, 93, 195, 93, false);
            linea(15, 100, 195, 100, false);
            scrivi(grassetto7, QStringLiteral("Destinatario/Intestazione"), 108, 52);
            scrivi(grassetto11, ragione, 110, 57);
            scrivi(grassetto11, indirizzo, 110, 62);
            scrivi(grassetto11, comune, 110, 67);
            double x = scrivi(grassetto11, QStringLiteral("Fattura "), 15, 88);
            x = scrivi(grassetto7, QStringLiteral("n° "), x, 88);
            x = scrivi(grassetto11, numero, x, 88);
            x = scrivi(grassetto7, QStringLiteral(" "), x, 88);
            x = scrivi(grassetto7, QStringLiteral("del "), x, 88);
            scrivi(grassetto11, data, x, 88);
            scrivi(normale11,
                   QStringLiteral("Cod. cliente: ") + QString::number(codice) + QStringLiteral(" - P. Iva: ") +
                       partitaIva,
                   195, 88, 2);
            scrivi(normale11, QStringLiteral("C.F.: ") + QString(26, QLatin1Char(' ')), 195, 83, 2);
            scrivi(normale11, colonna, 17, 95);
            scrivi(normale11, QStringLiteral("Imponibile"), 180, 95, 2);
            scrivi(normale11, QStringLiteral("Aliq."), 195, 95, 2);
            // The body: the document's lines.
            double y = 101;
            righe.bind(1, d.id);
            while (righe.executeStep()) {
                scrivi(normale11, testo(righe, 0), 18, y);
                scrivi(normale11, Euro(righe.getColumn(1).getInt64()), 180, y, 2);
                scrivi(normale11, Euro(righe.getColumn(2).getInt64()), 197, y, 2);
                y += 5;
            }
            righe.reset();
            // The page footer: the VAT summary, the totals, the company footer.
            linea(15, 201, 195, 201, true);
            linea(15, 205, 95, 233, true);
            scrivi(grassetto8, QStringLiteral("Sigla IVA"), 17, 205);
            scrivi(grassetto8, QStringLiteral("Imponibile"), 59, 205, 2);
            scrivi(grassetto8, QStringLiteral("Imposta"), 92, 205, 2);
            linea(15, 209, 95, 209, false);
            y = 210;
            iva.bind(1, d.id);
            while (iva.executeStep()) {
                scrivi(normale8, testo(iva, 0).trimmed(), 21, y, 3);
                scrivi(normale8, Euro(iva.getColumn(1).getInt64()), 59, y, 2);
                scrivi(normale8, Euro(iva.getColumn(2).getInt64()), 92, y, 2);
                y += 4;
            }
            iva.reset();
            scrivi(grassetto8, QStringLiteral("Totali"), 17, 234);
            scrivi(grassetto8, Euro(imponibile), 59, 234, 2);
            scrivi(grassetto8, Euro(imposta), 92, 234, 2);
            const std::pair<QString, qint64> totali[] = {{QStringLiteral("Totale imponibile"), imponibile},
                                                         {QStringLiteral("Totale Iva"), imposta},
                                                         {QStringLiteral("Totale documento"), importo},
                                                         {QStringLiteral("Sconto Cassa"), 0}};
            y = 205;
            for (const auto &[etichetta, valore] : totali) {
                scrivi(grassetto11, etichetta, 105, y);
                scrivi(grassetto11, Euro(valore), 180, y, 2);
                y += 5;
            }
            linea(105, 226, 183, 226, false);
            scrivi(grassetto11, QStringLiteral("Totale Netto"), 105, 227);
            scrivi(grassetto11, Euro(importo), 180, 227, 2);
            scrivi(normale8, piede, 20, 248);
        }

        registro.bind(1, d.id);
        const bool conFile = registro.executeStep();
        const QString nomeFile = conFile ? testo(registro, 0) : QString();
        registro.reset();
        if (!nomeFile.isEmpty()) {
            QFile origine(a.fatturePA() + nomeFile);
            if (!origine.open(QIODevice::ReadOnly))
                return -1;
            const QByteArray xml = origine.readAll();
            QFile copia(cartella + QStringLiteral("XML/") + nomeFile);
            if (!copia.open(QIODevice::WriteOnly) || copia.write(xml) != xml.size())
                return -1;
            const DatiXml dati = LeggiXml(xml);
            const QByteArray foglio = dati.formato == "FPA12" ? "fatturapa_v1.2.2.xsl" : "fatturaordinaria_v1.2.2.xsl";
            const qsizetype dopo = xml.startsWith("<?xml") ? xml.indexOf("?>") + 2 : 0;
            QFile stampa(cartella + QStringLiteral("XMLStampe/") + nomeFile);
            const QByteArray conFoglio =
                xml.left(dopo) + "\r\n<?xml-stylesheet type=\"text/xsl\" href=\"" + foglio + "\"?>" + xml.mid(dopo);
            if (!stampa.open(QIODevice::WriteOnly) || stampa.write(conFoglio) != conFoglio.size())
                return -1;
            pagina += QStringLiteral("<TR><TD><A HREF=\"PDF/") + nomePdf +
                      QStringLiteral("\">PDF</A></TD><TD><A HREF=\"XML/") + nomeFile +
                      QStringLiteral("\">XML</A></TD><TD><A HREF=\"XMLStampe/") + nomeFile +
                      QStringLiteral("\">XML</A></TD><TD>") + QString::fromUtf8(dati.tipo) +
                      QStringLiteral("</TD><TD>") + QString::fromUtf8(dati.numero) + QStringLiteral("</TD><TD>") +
                      QString::fromUtf8(dati.data) + QStringLiteral("</TD><TD>") +
                      QString::fromUtf8(dati.denominazione).toHtmlEscaped() + QStringLiteral("</TD><TD>") +
                      QString::fromUtf8(dati.imponibile) + QStringLiteral("</TD><TD>") +
                      QString::fromUtf8(dati.imposta) + QStringLiteral("</TD></TR>\r\n");
        }
        ++fatti;
        QCoreApplication::processEvents();
    }
    pagina += QStringLiteral("</TABLE></BODY></HTML>");
    QFile indice(cartella + QStringLiteral("Elenco.html"));
    const QByteArray html = pagina.toUtf8();
    if (!indice.open(QIODevice::WriteOnly) || indice.write(html) != html.size())
        return -1;
    return fatti;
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
        const Cronometro tp;
        const int primi = PavimentoCartella(*a, base + QStringLiteral("pavimento1/"));
        const Tempi prima = tp.fermo();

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
        const Cronometro td;
        const int secondi = PavimentoCartella(*a, base + QStringLiteral("pavimento2/"));
        const Tempi dopo = td.fermo();

        const int pdf = int(QDir(p.cartella + QStringLiteral("PDF")).entryList(QDir::Files).size());
        if (n != Documenti || pdf != Documenti || primi != Documenti || secondi != Documenti) {
            state.SkipWithError("la cartella non contiene un PDF per documento");
            Obiettivi::NonMisurato("consultation_vs_layouts", "la cartella non contiene un PDF per documento");
            break;
        }
        const double cartellaCpu = Documenti / cartella.secondiCpu;
        const double pavimentoCpu = 2 * Documenti / (prima.secondiCpu + dopo.secondiCpu);
        state.counters["cartella_doc_s"] = Documenti / cartella.secondi;
        state.counters["pavimento_doc_s"] = 2 * Documenti / (prima.secondi + dopo.secondi);
        state.counters["cartella_doc_s_cpu"] = cartellaCpu;
        state.counters["pavimento_doc_s_cpu"] = pavimentoCpu;
        state.counters["rapporto_cpu"] = cartellaCpu / pavimentoCpu;
        Obiettivi::Rapporto("consultation_vs_layouts", cartellaCpu, pavimentoCpu, 0.8, "documents/s CPU",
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
