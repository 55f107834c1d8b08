// The printed list of e-invoices for a journal of 2,000 issued invoices
// with their files in the company's FatturePA folder, half of them
// simplified (amounts taken out of DatiBeniServizi) and half ordinary (two
// DatiRiepilogo and a stamp duty): the rows read by the store, each checked
// against the rejections of the register, its file read and its amounts
// summed, the landscape list with its export written as PDF under the
// engine's test seam.
// The floor, in the same run on the same files, made of the libraries alone
// (PavimentoElenco): the same rows read and checked against the rejections
// by statements prepared through SQLiteCpp, the same files' amounts read by
// libxml2's reader, the same texts drawn in the same columns of a landscape
// list by QPdfWriter, the same export written by xmlTextWriter. Goal: the
// list within 1.5x of its floor ("elenco_fe", best of three of each side).
//
// Measured on this machine (shared with builds), three rounds: 2.37x,
// 2.21x and 2.25x while the print engine shaped every cell's text twice and
// the progress window handled its events at every row; 1.49x, 1.45x and
// 1.45x (about 510 ms against 350 ms), met, with each text measured once per
// font and job and the window's events handled as its per cent moves (at
// least every 64 rows). The store reads the journal's dates as written,
// without the machine's time zone (reading them as local times cost a third
// of the margin).
//
// At the edge later (met in 5 rounds of 6 at 1.44-1.50; 1.57, 1.54 and 1.63
// in three rounds on a busier machine, about 540 ms against 340 ms). Where
// the list's time went beyond the floor's (perf): its progress bar painted at
// each per cent (a hundred paints in half a second, 6%), the journal's dates
// and times read through Qt's format parser (4%). The bar now moves at most
// once in 40 ms of work (its Annulla is still handled as the per cent moves
// and every 64 rows), and the dates in their stored form are read digit by
// digit (any other form as before): 1.28, 1.23 and 1.26 (about 430 ms
// against 345 ms). Tried and left: the export written by QXmlStreamWriter
// into a text instead of bytes, the same file, was slower (each literal piece
// made a text). What is left (perf): the texts drawn at the engine's units of
// 1/7200 inch, where Qt's FreeType engine loads each glyph again to measure
// it (a size above its glyph cache), about 15%; the export by QXmlStreamWriter
// about 11% against libxml2's writer's 4%; each row's rejection check a
// query of its own, taking the file's shared lock each time (the floor's
// checks run while the rows' statement holds it), 6%.
#include "common/Percorsi.h"
#include "common/tqGestioneTabelle.h"
#include "database/mDittaInLinea.h"
#include "einvoice/LetturaDocumento.h"
#include "platform/cMotoreStampa.h"
#include "sdi/ArchivioElencoFattureFE.h"
#include "sdi/NotificheSdi.h"
#include "sdi/StampaElencoFattureFE.h"
#include "support/AziendaInMemoria.h"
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

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include <benchmark/benchmark.h>
#include <libxml/xmlreader.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tg = tqGestioneTabelle;
using PagineElencoFattureFE::Importi;
using PagineElencoFattureFE::RigaDiario;

namespace {

constexpr int Righe = 2000;
const QString Codice = QStringLiteral("B1");

QString NomeFile(int i)
{
    return QStringLiteral("IT01234567897_%1.xml").arg(i, 5, 36, QLatin1Char('0')).toUpper();
}

QByteArray Semplificata(int i)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<p:FatturaElettronicaSemplificata "
                          "versione=\"FSM10\" xmlns:p=\"http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/"
                          "v1.0\"><FatturaElettronicaHeader><CedentePrestatore><IdFiscaleIVA><IdPaese>IT</IdPaese>"
                          "<IdCodice>01234567897</IdCodice></IdFiscaleIVA><Denominazione>Studio</Denominazione>"
                          "</CedentePrestatore></FatturaElettronicaHeader><FatturaElettronicaBody><DatiGenerali>"
                          "<DatiGeneraliDocumento><TipoDocumento>TD07</TipoDocumento><Divisa>EUR</Divisa>"
                          "<Data>2024-03-15</Data><Numero>%1</Numero></DatiGeneraliDocumento></DatiGenerali>"
                          "<DatiBeniServizi><Descrizione>Servizio</Descrizione><Importo>122.00</Importo><DatiIVA>"
                          "<Imposta>0.00</Imposta><Aliquota>22.00</Aliquota></DatiIVA></DatiBeniServizi>"
                          "<DatiBeniServizi><Descrizione>Altro</Descrizione><Importo>61.00</Importo><DatiIVA>"
                          "<Imposta>11.00</Imposta></DatiIVA></DatiBeniServizi></FatturaElettronicaBody>"
                          "</p:FatturaElettronicaSemplificata>\n")
        .arg(i)
        .toUtf8();
}

QByteArray Ordinaria(int i)
{
    QString linee;
    for (int l = 1; l <= 5; ++l)
        linee += QStringLiteral("<DettaglioLinee><NumeroLinea>%1</NumeroLinea><Descrizione>Consulenza contabile del "
                                "mese</Descrizione><PrezzoUnitario>30.00</PrezzoUnitario><PrezzoTotale>30.00"
                                "</PrezzoTotale><AliquotaIVA>22.00</AliquotaIVA></DettaglioLinee>")
                     .arg(l);
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<p:FatturaElettronica versione=\"FPR12\" "
               "xmlns:p=\"http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.2\"><FatturaElettronicaHeader>"
               "<CedentePrestatore><DatiAnagrafici><IdFiscaleIVA><IdPaese>IT</IdPaese><IdCodice>01234567897"
               "</IdCodice></IdFiscaleIVA></DatiAnagrafici></CedentePrestatore></FatturaElettronicaHeader>"
               "<FatturaElettronicaBody><DatiGenerali><DatiGeneraliDocumento><TipoDocumento>TD01</TipoDocumento>"
               "<Divisa>EUR</Divisa><Data>2024-03-15</Data><Numero>%1</Numero><DatiBollo><BolloVirtuale>SI"
               "</BolloVirtuale><ImportoBollo>2.00</ImportoBollo></DatiBollo></DatiGeneraliDocumento>"
               "</DatiGenerali><DatiBeniServizi>%2<DatiRiepilogo><AliquotaIVA>22.00</AliquotaIVA>"
               "<ImponibileImporto>100.00</ImponibileImporto><Imposta>22.00</Imposta></DatiRiepilogo>"
               "<DatiRiepilogo><AliquotaIVA>10.00</AliquotaIVA><ImponibileImporto>50.00</ImponibileImporto>"
               "<Imposta>5.00</Imposta></DatiRiepilogo></DatiBeniServizi></FatturaElettronicaBody>"
               "</p:FatturaElettronica>\n")
        .arg(i)
        .arg(linee)
        .toUtf8();
}

void riempi(const QString &file)
{
    SQLite::Database db(file.toStdString(), SQLite::OPEN_READWRITE);
    SQLite::Transaction t(db);
    db.exec("INSERT INTO DiarioFlussiSDI (ID, NomeFileZip, DataOra, TipoFlusso) VALUES "
            "(1, 'IT01234567897_00001.ZIP', '2024-04-01 10:00:00', 1)");
    SQLite::Statement ins(db, "INSERT INTO DiarioFlussiSDIDettagli (IDDiarioFlussoSDI, DataOraXml, NomeFileXml, "
                              "XMLDataFattura, XMLNumeroFattura, XMLNominativo, XMLPartitaIva, XMLCodiceFiscale) "
                              "VALUES (1, '2024-04-01 10:00:00', ?, ?, ?, ?, ?, ?)");
    for (int i = 1; i <= Righe; ++i) {
        ins.bind(1, NomeFile(i).toStdString());
        ins.bind(2, QDate(2024, 1, 1).addDays(i % 300).toString(Qt::ISODate).toStdString());
        ins.bind(3, std::to_string(i));
        ins.bind(4, "Cliente numero " + std::to_string(i % 150) + " S.r.l.");
        // Built by QString: GCC 12 at -O3 takes "0" + std::string for an overlapping copy (-Wrestrict).
        ins.bind(5, QStringLiteral("0%1").arg(1000000000 + i % 150).toStdString());
        ins.bind(6, "");
        ins.exec();
        ins.reset();
    }
    t.commit();
}

// ---- The floor, made of the libraries alone ----

// Hundredths of an amount as the files write it ("122.00", "-5.5").
std::optional<qint64> Centesimi(const char *testo)
{
    qint64 intero = 0, decimi = 0;
    int cifreDecimali = -1;
    bool negativo = false;
    const char *c = testo;
    if (*c == '-') {
        negativo = true;
        ++c;
    }
    if (!*c)
        return std::nullopt;
    for (; *c; ++c) {
        if (*c == '.' && cifreDecimali < 0) {
            cifreDecimali = 0;
        } else if (*c >= '0' && *c <= '9') {
            if (cifreDecimali < 0)
                intero = intero * 10 + (*c - '0');
            else if (cifreDecimali < 2)
                decimi = decimi * 10 + (*c - '0'), ++cifreDecimali;
        } else {
            return std::nullopt;
        }
    }
    if (cifreDecimali == 1)
        decimi *= 10;
    const qint64 v = intero * 100 + decimi;
    return negativo ? -v : v;
}

struct ImportiFile
{
    qint64 imponibile = 0, iva = 0, bollo = 0; // hundredths
};

// The amounts of an e-invoice file read by libxml2's reader: the VAT
// summaries of an ordinary invoice and its stamp duty; the goods and services
// of a simplified one, the tax given or taken out of the gross amount by
// its rate.
ImportiFile ImportiLibxml(const QString &file)
{
    ImportiFile r;
    xmlTextReaderPtr lettore = xmlReaderForFile(QFile::encodeName(file).constData(), nullptr, XML_PARSE_NONET);
    if (!lettore)
        return r;
    std::vector<std::string> pila;
    bool semplificata = false;
    qint64 importo = 0, imposta = 0, aliquota = 0;
    while (xmlTextReaderRead(lettore) == 1) {
        const int tipo = xmlTextReaderNodeType(lettore);
        if (tipo == XML_READER_TYPE_ELEMENT) {
            const char *nome = reinterpret_cast<const char *>(xmlTextReaderConstLocalName(lettore));
            if (pila.empty())
                semplificata = std::strcmp(nome, "FatturaElettronicaSemplificata") == 0;
            if (!xmlTextReaderIsEmptyElement(lettore))
                pila.emplace_back(nome);
        } else if (tipo == XML_READER_TYPE_END_ELEMENT) {
            if (semplificata && pila.back() == "DatiBeniServizi") {
                if (imposta != 0) {
                    r.imponibile += importo - imposta;
                    r.iva += imposta;
                } else {
                    const qint64 base = (importo * 100 * 2 + (100 + aliquota)) / (2 * (100 + aliquota));
                    r.imponibile += base;
                    r.iva += importo - base;
                }
                importo = imposta = aliquota = 0;
            }
            pila.pop_back();
        } else if (tipo == XML_READER_TYPE_TEXT && pila.size() >= 2) {
            const std::string &nome = pila.back(), &padre = pila[pila.size() - 2];
            const auto v = Centesimi(reinterpret_cast<const char *>(xmlTextReaderConstValue(lettore)));
            if (!v)
                continue;
            if (semplificata) {
                if (nome == "Importo" && padre == "DatiBeniServizi")
                    importo = *v;
                else if (nome == "Imposta" && padre == "DatiIVA")
                    imposta = *v;
                else if (nome == "Aliquota" && padre == "DatiIVA")
                    aliquota = *v / 100;
            } else if (padre == "DatiRiepilogo" && nome == "ImponibileImporto") {
                r.imponibile += *v;
            } else if (padre == "DatiRiepilogo" && nome == "Imposta") {
                r.iva += *v;
            } else if (nome == "ImportoBollo") {
                r.bollo += *v;
            }
        }
    }
    xmlFreeTextReader(lettore);
    return r;
}

// Hundredths as "#,##0.00".
QString Euro(qint64 centesimi)
{
    static const QLocale italiano(QLocale::Italian);
    const qint64 a = centesimi < 0 ? -centesimi : centesimi;
    return (centesimi < 0 ? QStringLiteral("-") : QString()) + italiano.toString(a / 100) + QLatin1Char(',') +
           QString::number(a % 100).rightJustified(2, QLatin1Char('0'));
}

// Hundredths as plain decimal text ("1234.5", "0").
QByteArray Decimale(qint64 centesimi)
{
    QByteArray t = QByteArray::number(centesimi / 100);
    if (const qint64 resto = (centesimi < 0 ? -centesimi : centesimi) % 100; resto != 0) {
        t += '.' + QByteArray::number(resto).rightJustified(2, '0');
        if (t.endsWith('0'))
            t.chop(1);
    }
    return t;
}

// The list by the libraries alone: the journal's rows by a statement
// prepared through SQLiteCpp, each checked against the register's
// rejections by another, its file's amounts read by libxml2, the landscape
// list drawn by QPdfWriter (the same texts in the same columns, a header on
// each page and the running totals in its footer) and the same export
// written as a spreadsheet by xmlTextWriter. The number of rows listed.
int PavimentoElenco(const QString &cartella, const QString &pdf)
{
    auto db = SoloLibrerie::ApriComeLaConnessione(*tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda));
    SQLite::Statement righe(
        *db, "SELECT DiarioFlussiSDIDettagli.ID, DiarioFlussiSDIDettagli.DataOraXml, "
             "DiarioFlussiSDIDettagli.NomeFileXml, DiarioFlussiSDIDettagli.XMLDataFattura, "
             "DiarioFlussiSDIDettagli.XMLNumeroFattura, DiarioFlussiSDIDettagli.XMLNominativo, "
             "DiarioFlussiSDIDettagli.XMLPartitaIva, DiarioFlussiSDIDettagli.XMLCodiceFiscale, "
             "DiarioFlussiSDI.TipoFlusso FROM DiarioFlussiSDIDettagli LEFT JOIN DiarioFlussiSDI ON "
             "DiarioFlussiSDIDettagli.IDDiarioFlussoSDI = DiarioFlussiSDI.ID WHERE DiarioFlussiSDI.TipoFlusso = ? "
             "AND date(DiarioFlussiSDIDettagli.XMLDataFattura) BETWEEN ? AND ? ORDER BY "
             "date(DiarioFlussiSDIDettagli.XMLDataFattura), substr('                    ' || "
             "IFNULL(DiarioFlussiSDIDettagli.XMLNumeroFattura, ''), -19) COLLATE NOCASE, DiarioFlussiSDIDettagli.ID");
    SQLite::Statement scartata(*db, "SELECT COUNT(*) FROM FattureElettroniche INNER JOIN Notifiche ON "
                                    "FattureElettroniche.ID = Notifiche.IDFatturaElettronica "
                                    "WHERE Notifiche.Tipo = 'NS' AND FattureElettroniche.NomeFile = ?");
    righe.bind(1, 1);
    righe.bind(2, "2024-01-01");
    righe.bind(3, "2024-12-31");

    QPdfWriter w(pdf);
    w.setResolution(1200);
    w.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    QPainter p(&w);
    const double mm = 1200 / 25.4;
    QFont carattere(QStringLiteral("Liberation Sans"));
    carattere.setPixelSize(int(std::lround(9 * 1200 / 72.0)));
    QFont grassetto = carattere;
    grassetto.setBold(true);
    const QFontMetricsF metrica(carattere), metricaGrassetto(grassetto);
    const auto scrivi = [&](const QString &testo, double x, double y, bool destra, bool neretto) {
        if (testo.isEmpty())
            return;
        const QFontMetricsF &m = neretto ? metricaGrassetto : metrica;
        p.setFont(neretto ? grassetto : carattere);
        p.drawText(QPointF(x * mm - (destra ? m.horizontalAdvance(testo) : 0), y * mm + m.ascent()), testo);
    };
    const double interlinea = metrica.height() / mm;
    const QString dataStampa = QStringLiteral("Data di stampa: ") + QDate::currentDate().toString(u"dd/MM/yyyy");
    static const char *const titoli[] = {"Progr.",     "Data", "Numero", "Nominativo", "Cod.Fisc/Part.Iva",
                                         "Imponibile", "Iva",  "Totale", "Bollo"};
    static const double colonne[][2] = {{19, 1},  {21, 0},  {41, 0},  {61, 0}, {171, 0},
                                        {228, 1}, {247, 1}, {269, 1}, {285, 1}};
    qint64 totali[4] = {0, 0, 0, 0};
    const auto piede = [&] {
        scrivi(QStringLiteral("Totale Importi"), 171, 195, false, true);
        for (int n = 0; n < 4; ++n)
            scrivi(Euro(totali[n]), colonne[5 + n][0], 195, true, true);
    };
    const auto intestazione = [&] {
        scrivi(dataStampa, 10, 10, false, false);
        scrivi(QStringLiteral("Studio"), 120, 14, false, true);
        scrivi(QStringLiteral("Elenco Fatture Elettroniche Emesse"), 110, 18, false, true);
        scrivi(QStringLiteral("Fatture con data documento dal 01/01/2024 al 31/12/2024"), 100, 22, false, false);
        for (int c = 0; c < 9; ++c)
            scrivi(QString::fromLatin1(titoli[c]), colonne[c][0], 28, colonne[c][1] != 0, true);
    };

    SoloLibrerie::Foglio foglio;
    foglio.Riga();
    for (const char *t : {"Progress.", "Data Fattura", "Nr.Fattura", "Nominativo", "Cod.Fisc/Part.Iva", "Imponibile",
                          "Iva", "Totale", "Bollo virtuale", "Nome File XML"})
        foglio.Cella("String", t);
    intestazione();
    double y = 34;
    int stampate = 0, lette = 0;
    while (righe.executeStep()) {
        const std::string nomeFile = righe.getColumn(2).getString();
        scartata.bind(1, nomeFile);
        scartata.executeStep();
        const bool rifiutata = scartata.getColumn(0).getInt64() > 0;
        scartata.reset();
        ++lette;
        if (rifiutata)
            continue;
        if (y + interlinea > 190) {
            piede();
            w.newPage();
            intestazione();
            y = 34;
        }
        const QString nome = QString::fromStdString(nomeFile);
        const ImportiFile importi = ImportiLibxml(cartella + nome);
        const QDate data =
            QDate::fromString(QString::fromStdString(righe.getColumn(3).getString()).left(10), Qt::ISODate);
        const QString partitaIva = QString::fromStdString(righe.getColumn(6).getString());
        const QString codiceFiscale = QString::fromStdString(righe.getColumn(7).getString());
        const QString controparte = codiceFiscale.isEmpty() ? partitaIva : codiceFiscale;
        const QString numero = QString::fromStdString(righe.getColumn(4).getString());
        const QString nominativo = QString::fromStdString(righe.getColumn(5).getString());
        const QString celle[9] = {QString::number(++stampate),
                                  data.toString(u"dd/MM/yyyy"),
                                  numero,
                                  nominativo,
                                  controparte,
                                  Euro(importi.imponibile),
                                  Euro(importi.iva),
                                  Euro(importi.imponibile + importi.iva),
                                  importi.bollo ? Euro(importi.bollo) : QString()};
        for (int c = 0; c < 9; ++c)
            scrivi(celle[c], colonne[c][0], y, colonne[c][1] != 0, false);
        y += interlinea;
        totali[0] += importi.imponibile;
        totali[1] += importi.iva;
        totali[2] += importi.imponibile + importi.iva;
        totali[3] += importi.bollo;
        foglio.Riga();
        foglio.Cella("String", QByteArray::number(lette - 1));
        foglio.Cella("DateTime", data.toString(Qt::ISODate).toUtf8() + "T00:00:00.000");
        foglio.Cella("String", numero.toUtf8());
        foglio.Cella("String", nominativo.toUtf8());
        foglio.Cella("String", controparte.toUtf8());
        foglio.Cella("Number", Decimale(importi.imponibile));
        foglio.Cella("Number", Decimale(importi.iva));
        foglio.Cella("Number", Decimale(importi.imponibile + importi.iva));
        foglio.Cella("Number", Decimale(importi.bollo));
        foglio.Cella("String", QByteArray::fromStdString(nomeFile));
    }
    piede();
    p.end();
    if (!foglio.Salva(pdf.left(pdf.size() - 4) + QStringLiteral(".xls")))
        return -1;
    return stampate;
}

struct Tempo
{
    double ms = std::numeric_limits<double>::max();
    void misura(const std::function<void()> &f)
    {
        QElapsedTimer t;
        t.start();
        f();
        ms = std::min(ms, double(t.nsecsElapsed()) / 1e6);
    }
};

void BM_ElencoFE(benchmark::State &state)
{
    for (auto _ : state) {
        AziendaInMemoria azienda(QStringLiteral("bench-elencofe"), Codice, riempi);
        const QString cartella = tg::Percorso(tg::PercorsoAzienda) + QStringLiteral("FatturePA/");
        QDir().mkpath(cartella);
        tg::Percorso(tg::PercorsoFatturePA, cartella);
        for (int i = 1; i <= Righe; ++i) {
            QFile f(cartella + NomeFile(i));
            if (!f.open(QIODevice::WriteOnly))
                throw std::runtime_error("file");
            f.write(i % 2 ? Semplificata(i) : Ordinaria(i));
        }
        const QString pdf = azienda.dir->path() + QStringLiteral("/pdf");
        QDir().mkpath(pdf);
        cMotoreStampa::ImpostaProva({pdf, DestinazioneStampa::Pdf, -1});

        ArchivioElencoFattureFE::Filtro filtro{true, QDate(2024, 1, 1), QDate(2024, 12, 31), QString()};
        StampaElencoFattureFE::Elenco e;
        e.emesse = true;
        e.dal = filtro.dal;
        e.al = filtro.al;
        e.cartella = cartella;
        e.nonScartata = [](const QString &n) {
            return mFatturaElettronica::NonScartata(mDittaInLinea::ConnessioneAzienda, n);
        };

        Tempo elenco, pavimento;
        int elencate = 0;
        for (int giro = 0; giro < 3; ++giro) {
            elenco.misura([&] {
                const std::vector<RigaDiario> r =
                    ArchivioElencoFattureFE(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda))
                        .RigheStampa(filtro);
                if (!StampaElencoFattureFE::StampaElencoFattureElettroniche(nullptr, QStringLiteral("Elenco"), e, r))
                    throw std::runtime_error("stampa");
            });
            pavimento.misura([&] { elencate = PavimentoElenco(cartella, pdf + QStringLiteral("/pavimento.pdf")); });
        }
        cMotoreStampa::TogliProva();
        if (elencate != Righe) {
            state.SkipWithError("righe mancanti");
            Obiettivi::NonMisurato("elenco_fe", "righe mancanti");
            break;
        }
        state.counters["elenco_ms"] = elenco.ms;
        state.counters["pavimento_ms"] = pavimento.ms;
        state.counters["rapporto"] = elenco.ms / pavimento.ms;
        Obiettivi::Rapporto("elenco_fe", elenco.ms, pavimento.ms, 1.5, "ms");
    }
}
BENCHMARK(BM_ElencoFE)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return Obiettivi::Esegui(argc, argv);
}
