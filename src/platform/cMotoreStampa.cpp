/*
 * Records a print job as drawing operations in millimetres and replays them on a PDF, a printer or
 * a preview; cells for export go to a spreadsheet. IniziaStampa chooses the output. Texts and
 * cells gather in m_riga until FineRiga places them in the body or in a header or footer template;
 * CompletaPagina then turns body and templates into a page, and ChiudiDocumento groups pages into
 * a document. PDF outputs draw and drop each document as it closes, while printer and preview keep
 * the pages for ChiudiStampa.
 */
#include "platform/cMotoreStampa.h"

#include "common/CauseErrori.h"
#include "common/tqSistema.h"
#include "common/tqVersioni.h"
#include "platform/FileStampa.h"
#include "platform/FoglioEsportazione.h"
#include "platform/ImpaginazioneStampa.h"
#include "platform/cAvanzamentoStampe.h"
#include "platform/frmAnteprimaStampa.h"
#include "platform/frmAvanzamentoStampa.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFont>
#include <QFontMetricsF>
#include <QImageReader>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

namespace {

// Drawing units: 1/7200 inch, so that a font's size in hundredths of a point
// is a whole pixel size and measures alike on every device.
constexpr double kUnitaPerMm = 7200.0 / 25.4;
constexpr double kMargine = 10; // the engine's margins, mm
constexpr double kTratto = 0.2; // width of lines and boxes, mm

// One for the whole process: while it is set, IniziaStampa asks the user nothing and takes its
// answer and folder, and the files written are listed in FileDellaProva.
std::optional<cMotoreStampa::Prova> &ProvaInCorso()
{
    static std::optional<cMotoreStampa::Prova> prova;
    return prova;
}

QStringList &FileDellaProva()
{
    static QStringList file;
    return file;
}

QStringList &DocumentiDellaProva()
{
    static QStringList titoli;
    return titoli;
}

// The widths measured by the thread's jobs, by font key: a list repeats its
// names, dates and amounts on every page, the documents of a run (a PDF per
// invoice) their captions and amounts, and shaping a text again in the same
// font gives the same width. A map: each font's table stays where it is.
QHash<QString, double> &LarghezzeMisurate(const QString &chiaveFont)
{
    // The tables belong to the thread, and a Font keeps a pointer to its own one. An engine must
    // therefore measure on the thread where its fonts were created: elsewhere it would use another
    // thread's table without a lock.
    thread_local std::map<QString, QHash<QString, double>> larghezze;
    return larghezze[chiaveFont];
}

// Counts the texts really measured, not those whose width was found in the table.
qint64 &ContaMisurati()
{
    thread_local qint64 misurati = 0;
    return misurati;
}

QString FamigliaCarattere(const QString &nome)
{
    const QString n = nome.trimmed();
    // No name and "Arial" in any case give the same family, so they also share one font key and
    // one table of widths; other names are kept, trimmed.
    if (n.isEmpty() || n.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Sans");
    return n;
}

// The title shown for a start title: without the markers of the file outputs.
QString TitoloVisibile(const QString &titolo)
{
    // At most one marker is taken off, as the first match returns: "Fatture *#1" gives "Fatture".
    for (const char *marca : {" *#1", " #*1", " *#", " #*"}) {
        if (titolo.endsWith(QLatin1String(marca)))
            return titolo.left(titolo.size() - qsizetype(qstrlen(marca)));
    }
    return titolo;
}

} // namespace

// One thing to draw, in millimetres. For a text, x is the left edge, y the top of its line (not
// the baseline) and x2 the anchor on which a filled placeholder is aligned again. For a line, box
// or picture, (x, y) and (x2, y2) are two opposite ends.
struct cMotoreStampa::Operazione
{
    enum Tipo : quint8 { Testo, Linea, Rettangolo, Immagine };
    Tipo tipo = Testo;
    quint8 ancoraggio = 1; // texts with placeholders: 1 start, 2 end, 3 centre at x2
    bool segnaposto = false;
    int indice = 0; // font of a text, picture of an image
    double x = 0, y = 0, x2 = 0, y2 = 0;
    QString testo;
};

// The recorded content of a header or footer, with y counted from the top of the band. Pages share
// it by pointer, so it must not change once its band is closed; a new band makes a new template.
struct cMotoreStampa::Modello
{
    std::vector<Operazione> fisse;     // drawn as recorded on every page
    std::vector<Operazione> variabili; // texts with placeholders, filled per page
};

// A finished page. The fixed part of header and footer stays in the shared templates, and only the
// texts that differ from page to page are copied here.
struct cMotoreStampa::Pagina
{
    std::shared_ptr<Modello> intestazione;
    std::shared_ptr<Modello> piede;
    double cimaPiede = 0;
    std::vector<Operazione> corpo;
    std::vector<Operazione> bande; // the header's and footer's filled texts, on the page
};

struct cMotoreStampa::Font
{
    QFont font;
    std::unique_ptr<QFontMetricsF> metrica;
    double ascesa = 0;     // mm
    double interlinea = 0; // mm
    // The widths already measured for this font, in drawing units
    // (LarghezzeMisurate).
    QHash<QString, double> *larghezze = nullptr;
};

// The drawing of a PDF output on the job's file, open from its first
// document to ChiudiStampa.
struct cMotoreStampa::Disegno
{
    // Members are destroyed in reverse order: declared first, the writer outlives the painter that
    // draws on it.
    std::unique_ptr<QPdfWriter> scrittore;
    QPainter pittore; // ended before the writer goes
    bool prima = true;
};

// The line being composed. Its operations get their place on the page only in FineRiga, once the
// height of the whole line is known, so that it can go to the next page in one piece.
struct cMotoreStampa::Riga
{
    std::vector<Operazione> operazioni; // y from the line's top
    double altezza = 0;
    bool esplicita = false; // its y was given: it breaks no page
    bool contenuto = false;
};

cMotoreStampa::cMotoreStampa() : m_riga(std::make_unique<Riga>()) {}

cMotoreStampa::~cMotoreStampa()
{
    // A job that did not end: its file, never committed, goes.
    m_disegno.reset();
    // The drawing has to go before the file, because its writer still writes to m_file while it is
    // being closed.
    ScartaFile();
    delete m_avanzamentoForm.data();
}

// ---- Set-up ----

void cMotoreStampa::FormProprietario(QWidget *proprietario)
{
    m_proprietario = proprietario;
}

void cMotoreStampa::TipoStampa(int tipo)
{
    // Only 2 means landscape; every other value counts as portrait.
    m_tipo = tipo == 2 ? 2 : 1;
}

void cMotoreStampa::NumeroCopie(int copie)
{
    m_copie = std::max(1, copie);
}

void cMotoreStampa::AbilitaEsportazione(bool attiva)
{
    m_esportazione = attiva;
}

void cMotoreStampa::TitoloDocumento(const QString &titolo)
{
    m_titoloDocumento = titolo;
}

// ---- Page template ----

void cMotoreStampa::IniziaDocumento() {}

// Starts recording a band: altezza is the height field of the header or of the footer, and grows
// again from 0 as content arrives. A pending line is flushed first, while m_sezione still names
// the section it was written for.
void cMotoreStampa::IniziaBanda(Sezione sezione, double &altezza)
{
    if (m_riga->contenuto)
        FineRiga(false);
    m_sezione = sezione;
    m_modelloInCorso = std::make_shared<Modello>();
    m_y = 0;
    altezza = 0;
    m_xPrecedente = kMargine;
}

std::shared_ptr<cMotoreStampa::Modello> cMotoreStampa::FineBanda()
{
    // Flushed before m_sezione returns to the body, or the band's last line would land on the
    // page. m_y is left where the band ended, for FineIntestazione to read. The body's first line
    // is marked to be placed again, as the header's height may have changed.
    if (m_riga->contenuto)
        FineRiga(false);
    m_sezione = Sezione::Corpo;
    m_yCorpoDaFissare = true;
    m_xPrecedente = kMargine;
    return std::move(m_modelloInCorso);
}

void cMotoreStampa::IniziaIntestazione()
{
    IniziaBanda(Sezione::Intestazione, m_altezzaIntestazione);
}

void cMotoreStampa::FineIntestazione()
{
    // An end without its beginning is ignored: there would be no template to take over.
    if (m_sezione != Sezione::Intestazione)
        return;
    m_intestazione = FineBanda();
    m_altezzaIntestazione = std::max(m_altezzaIntestazione, m_y);
}

void cMotoreStampa::IniziaPiede()
{
    IniziaBanda(Sezione::Piede, m_altezzaPiede);
}

void cMotoreStampa::FinePiede()
{
    if (m_sezione != Sezione::Piede)
        return;
    m_piede = FineBanda();
}

void cMotoreStampa::InizioCorpo(double y)
{
    // A value of 0 or more fixes the top of the body; a negative one lets CimaCorpo follow the
    // header's height.
    m_inizioCorpo = y;
}

void cMotoreStampa::FineCorpo(double y)
{
    m_fineCorpo = y;
}

void cMotoreStampa::DefinisciColonna(int colonna, double x, double larghezza, int allineamento)
{
    m_colonne.insert(colonna, Colonna{x, larghezza, allineamento});
}

double cMotoreStampa::CimaCorpo() const
{
    return m_inizioCorpo >= 0 ? m_inizioCorpo : m_altezzaIntestazione;
}

double cMotoreStampa::CimaPiede() const
{
    // A given end of the body is also the top of the footer. Otherwise it comes from the page:
    // with a footer 15 mm high, 297 - 10 - 15 = 272 mm in portrait and 210 - 10 - 15 = 185 mm in
    // landscape.
    if (m_fineCorpo >= 0)
        return m_fineCorpo;
    const double altezzaPagina = m_tipo == 2 ? 210 : 297;
    return altezzaPagina - kMargine - m_altezzaPiede;
}

double cMotoreStampa::FondoCorpo() const
{
    return CimaPiede();
}

// ---- Writing ----

int cMotoreStampa::IndiceFont()
{
    // Consecutive texts mostly share their font, so the last one is compared first and the key is
    // built only when the font changes.
    if (m_ultimoFont >= 0 && m_carattere == m_ultimoCarattere)
        return m_ultimoFont;
    // A size of 9.5 points gives 950 pixels, which at 7200 units per inch are again 9.5 points. At
    // least 1, because a pixel size must be positive.
    const int centesimi = std::max(1, int(std::lround(m_carattere.Size * 100)));
    const QString famiglia = FamigliaCarattere(m_carattere.Name);
    const QString chiave = QStringLiteral("%1|%2|%3|%4")
                               .arg(famiglia)
                               .arg(centesimi)
                               .arg(int(m_carattere.Bold))
                               .arg(int(m_carattere.Italic));
    auto trovato = m_indiciFont.constFind(chiave);
    int indice;
    if (trovato != m_indiciFont.constEnd()) {
        indice = *trovato;
    } else {
        auto f = std::make_unique<Font>();
        f->font.setFamily(famiglia);
        f->font.setPixelSize(centesimi);
        f->font.setBold(m_carattere.Bold);
        f->font.setItalic(m_carattere.Italic);
        // Hinting would adjust glyph widths to one device's pixels, and widths measured here would
        // no longer fit the page at the device's scale.
        f->font.setHintingPreference(QFont::PreferNoHinting);
        f->metrica = std::make_unique<QFontMetricsF>(f->font);
        f->ascesa = f->metrica->ascent() / kUnitaPerMm;
        f->interlinea = f->metrica->height() / kUnitaPerMm;
        f->larghezze = &LarghezzeMisurate(chiave);
        // The index is the position in m_font and is stored in the recorded operations, so fonts
        // are only ever appended while pages refer to them.
        indice = int(m_font.size());
        m_font.push_back(std::move(f));
        m_indiciFont.insert(chiave, indice);
    }
    m_ultimoCarattere = m_carattere;
    m_ultimoFont = indice;
    return indice;
}

// Returns millimetres, although the table keeps drawing units. The table outlives this object and
// serves every engine of the thread that uses the same font key.
double cMotoreStampa::Larghezza(int font, const QString &testo) const
{
    constexpr qsizetype MassimoLarghezze = 20000; // kept per font, then measured afresh
    const Font &f = *m_font[size_t(font)];
    QHash<QString, double> &larghezze = *f.larghezze;
    if (const auto trovata = larghezze.constFind(testo); trovata != larghezze.constEnd())
        return *trovata / kUnitaPerMm;
    const double larghezza = f.metrica->horizontalAdvance(testo);
    ++ContaMisurati();
    // The whole table is emptied rather than its oldest entries, which the hash does not know. The
    // table object stays in place, so the pointers kept by fonts still hold.
    if (larghezze.size() >= MassimoLarghezze)
        larghezze.clear();
    larghezze.insert(testo, larghezza);
    return larghezza / kUnitaPerMm;
}

void cMotoreStampa::AggiungiTesto(std::vector<Operazione> &riga, const QString &testo, int font, double sinistra,
                                  double y, int ancoraggio, double ancora)
{
    const bool segnaposto = ImpaginazioneStampa::HaSegnaposti(testo);
    // A blank text is dropped unless it holds placeholders, whose value is known only when the
    // page is completed.
    if (!segnaposto && testo.trimmed().isEmpty())
        return; // no ink
    Operazione op;
    op.tipo = Operazione::Testo;
    op.indice = font;
    op.x = sinistra;
    op.y = y;
    op.testo = testo;
    op.segnaposto = segnaposto;
    op.ancoraggio = quint8(ancoraggio);
    op.x2 = ancora;
    riga.push_back(std::move(op));
}

void cMotoreStampa::ScriviTesto(const QString &testo, int allineamento, double y, double x, bool aCapo, int)
{
    // A y other than 0 is an absolute position: the pending line is closed without moving on and
    // the new one starts there. The flag esplicita is set after FineRiga, which replaces the line
    // and would clear it. With y equal to 0 the text joins the current line.
    if (y != 0) {
        if (m_riga->contenuto)
            FineRiga(false);
        m_y = y;
        // Otherwise FineRiga would move the line to the top of the body and lose the given y.
        m_yCorpoDaFissare = false;
        m_riga->esplicita = true;
    }
    const int font = IndiceFont();
    const Font &f = *m_font[size_t(font)];
    const QStringList righe = ImpaginazioneStampa::Righe(testo);
    const double larghezzaPagina = m_tipo == 2 ? 297 : 210;
    const ImpaginazioneStampa::Orizzonte o{larghezzaPagina, kMargine, larghezzaPagina - kMargine};
    // The anchor a filled placeholder is aligned on again.
    int ancoraggio = 1;
    if (allineamento == 2 || allineamento == 5)
        ancoraggio = 2;
    else if (allineamento == 3 || allineamento == 6)
        ancoraggio = 3;
    // With these alignments and no x, the text is kept by its left edge: a filled placeholder
    // starts where the recorded text did, whatever its new width.
    if (x == 0 && allineamento >= 0 && allineamento <= 3)
        ancoraggio = 1;
    double fine = m_xPrecedente;
    for (qsizetype i = 0; i < righe.size(); ++i) {
        const QString &r = righe.at(i);
        const double w = Larghezza(font, r);
        // m_xPrecedente is the end of what was written before on this line, and stays the same for
        // all the rows of one text; it moves on only after the loop, to the end of the last row.
        const double sinistra = ImpaginazioneStampa::InizioTesto(allineamento, x, w, m_xPrecedente, o);
        const double ancora = ancoraggio == 2 ? sinistra + w : ancoraggio == 3 ? sinistra + w / 2 : sinistra;
        AggiungiTesto(m_riga->operazioni, r, font, sinistra, double(i) * f.interlinea, ancoraggio, ancora);
        fine = sinistra + w;
    }
    m_xPrecedente = fine;
    // The tallest item sets the line's height: three rows of 4 mm next to a single row make a line
    // of 12 mm.
    m_riga->altezza = std::max(m_riga->altezza, double(righe.size()) * f.interlinea);
    m_riga->contenuto = true;
    if (aCapo)
        FineRiga(true);
}

void cMotoreStampa::ScriviCella(int colonna, const QString &testo, bool aCapo, int)
{
    // An undefined column behaves as a left-aligned one without width, starting where the previous
    // text ended.
    const Colonna c = m_colonne.value(colonna, Colonna{m_xPrecedente, 0, 1});
    const int font = IndiceFont();
    const Font &f = *m_font[size_t(font)];
    // The width function is passed in so that the cell's rows are worked out with the same font
    // and table used to place them.
    const QStringList righe = ImpaginazioneStampa::RigheCella(
        testo, c.larghezza, [this, font](const QString &t) { return Larghezza(font, t); });
    double fine = c.x;
    for (qsizetype i = 0; i < righe.size(); ++i) {
        const QString &r = righe.at(i);
        const double w = Larghezza(font, r);
        double sinistra = c.x;
        int ancoraggio = 1;
        // In a column at 100 mm, 30 mm wide, a text of 12 mm starts at 100 + 30 - 12 = 118 when
        // aligned to the right and at 100 + 18 / 2 = 109 when centred.
        if (c.allineamento == 2) {
            sinistra = c.x + c.larghezza - w;
            ancoraggio = 2;
        } else if (c.allineamento == 3) {
            sinistra = c.x + (c.larghezza - w) / 2;
            ancoraggio = 3;
        }
        const double ancora = ancoraggio == 2 ? sinistra + w : ancoraggio == 3 ? sinistra + w / 2 : sinistra;
        AggiungiTesto(m_riga->operazioni, r, font, sinistra, double(i) * f.interlinea, ancoraggio, ancora);
        fine = std::max(fine, sinistra + w);
    }
    m_xPrecedente = fine;
    // At least one row, so that a cell without text still gives its line the height of the font.
    m_riga->altezza = std::max(m_riga->altezza, double(std::max<qsizetype>(1, righe.size())) * f.interlinea);
    m_riga->contenuto = true;
    if (aCapo)
        FineRiga(true);
}

void cMotoreStampa::RigaSuccessiva()
{
    FineRiga(true);
}

std::vector<cMotoreStampa::Operazione> &cMotoreStampa::OperazioniSezione()
{
    // A band exists only between IniziaBanda and FineBanda; outside the body m_modelloInCorso is
    // therefore set.
    return m_sezione == Sezione::Corpo ? m_corpo : m_modelloInCorso->fisse;
}

void cMotoreStampa::ApriContenuto()
{
    // A page break is put off until something is really drawn after it, so empty lines at the end
    // of a document add no blank page. CompletaPagina asks for the body's top to be fixed again;
    // position and flag are put back, or lines already moved down the new page would return to its
    // top.
    if (m_saltoInSospeso) {
        m_saltoInSospeso = false;
        // The current line already stands where the new page's body goes on.
        const double y = m_y;
        const bool daFissare = m_yCorpoDaFissare;
        CompletaPagina();
        m_y = y;
        m_yCorpoDaFissare = daFissare;
    }
    m_paginaAperta = true;
    m_scritto = true;
}

// Places the pending line at m_y and starts a new one. With avanza the position moves below it;
// without, the next texts go at the same height. This is where body lines break pages, and where y
// changes from the line's top to the page or band.
void cMotoreStampa::FineRiga(bool avanza)
{
    Riga &r = *m_riga;
    // The top of the body is worked out at the first line and not earlier, because a header
    // defined in the meantime changes it.
    if (m_sezione == Sezione::Corpo && m_yCorpoDaFissare) {
        m_y = CimaCorpo();
        m_yCorpoDaFissare = false;
    }
    double altezza = r.altezza;
    // An empty line is as high as the current font; IndiceFont makes sure that m_ultimoFont is
    // that font.
    if (!r.contenuto) {
        IndiceFont();
        altezza = m_font[size_t(m_ultimoFont)]->interlinea;
    }
    if (m_sezione == Sezione::Corpo) {
        if (r.contenuto) {
            // Must be read before ApriContenuto, which opens the page and clears the pending
            // break. On a page with nothing on it yet, a line higher than the body is drawn as it
            // is: breaking would only leave a blank page before it.
            const bool eraAperta = m_paginaAperta && !m_saltoInSospeso;
            ApriContenuto();
            // With the body ending at 272 mm, a line of 4 mm at 270 would reach 274 and goes to
            // the next page; one at 268 ends at 272 and stays. The small tolerance absorbs the
            // rounding of the summed heights.
            if (!r.esplicita && eraAperta && m_y + altezza > FondoCorpo() + 1e-9) {
                // The line goes whole to a new page.
                CompletaPagina();
                m_y = CimaCorpo();
                m_yCorpoDaFissare = false;
                m_paginaAperta = true;
            }
        } else if (avanza && !r.esplicita && m_y + altezza > FondoCorpo() + 1e-9) {
            // An empty line past the body: the next item opens a new page.
            if (m_scritto)
                m_saltoInSospeso = true;
            // The position already moves to the next page's top, while the page itself is
            // completed later by ApriContenuto.
            m_y = CimaCorpo();
            m_yCorpoDaFissare = false;
            *m_riga = Riga();
            m_xPrecedente = kMargine;
            return;
        }
    }
    if (r.contenuto) {
        std::vector<Operazione> &destinazione = OperazioniSezione();
        for (Operazione &op : r.operazioni) {
            op.y += m_y;
            // Texts with placeholders in a band are kept apart, to be filled for each page. Those
            // of the body stay among the others, since CompletaPagina goes through the body once
            // anyway.
            if (m_sezione != Sezione::Corpo && op.segnaposto)
                m_modelloInCorso->variabili.push_back(std::move(op));
            else
                destinazione.push_back(std::move(op));
        }
        if (m_sezione == Sezione::Intestazione)
            m_altezzaIntestazione = std::max(m_altezzaIntestazione, m_y + altezza);
        else if (m_sezione == Sezione::Piede)
            m_altezzaPiede = std::max(m_altezzaPiede, m_y + altezza);
    }
    if (avanza) {
        m_y += altezza;
        m_xPrecedente = kMargine;
        // Empty lines widen the header, so space left below its last text pushes the body down.
        // For the footer only lines with content count.
        if (m_sezione == Sezione::Intestazione)
            m_altezzaIntestazione = std::max(m_altezzaIntestazione, m_y);
    }
    *m_riga = Riga();
}

void cMotoreStampa::Riquadro(double x1, double y1, double x2, double y2, int riquadro, int, int, int, int, int)
{
    Operazione op;
    // Any riquadro other than 0 draws a box on the two corners, 0 a line between them.
    op.tipo = riquadro != 0 ? Operazione::Rettangolo : Operazione::Linea;
    op.x = x1;
    op.y = y1;
    op.x2 = x2;
    op.y2 = y2;
    // Drawn at its own coordinates, outside m_riga: it neither moves the current line nor breaks
    // the page when it lies beyond the body. In a band it can still increase the height.
    if (m_sezione == Sezione::Corpo)
        ApriContenuto();
    else if (m_sezione == Sezione::Intestazione)
        m_altezzaIntestazione = std::max(m_altezzaIntestazione, std::max(y1, y2));
    else
        m_altezzaPiede = std::max(m_altezzaPiede, std::max(y1, y2));
    OperazioniSezione().push_back(std::move(op));
}

void cMotoreStampa::StampaImmagine(double x, double y, const QString &percorso, double larghezza, double altezza)
{
    int indice;
    // Each path is decoded once per engine; a logo repeated on every page is stored once and
    // referred to by index.
    auto trovata = m_indiciImmagini.constFind(percorso);
    if (trovata != m_indiciImmagini.constEnd()) {
        indice = *trovata;
    } else {
        QImageReader lettore(percorso);
        // The format is recognised from the file's bytes, so a wrong extension does not matter.
        lettore.setDecideFormatFromContent(true);
        QImage immagine = lettore.read();
        if (immagine.isNull())
            return; // a missing or unreadable picture prints nothing
        indice = int(m_immagini.size());
        m_immagini.push_back(std::move(immagine));
        m_indiciImmagini.insert(percorso, indice);
    }
    const QImage &img = m_immagini[size_t(indice)];
    // Without a resolution of its own the picture counts 3780 dots per metre: 378 pixels then make
    // 378 * 1000 / 3780 = 100 mm.
    const double dpmX = img.dotsPerMeterX() > 0 ? img.dotsPerMeterX() : 3780;
    const double dpmY = img.dotsPerMeterY() > 0 ? img.dotsPerMeterY() : 3780;
    const double naturaleL = img.width() * 1000.0 / dpmX;
    const double naturaleA = img.height() * 1000.0 / dpmY;
    // Without sizes the picture keeps its natural ones; with one, the other follows the
    // proportions. A picture of 100 by 50 mm printed 40 mm wide is 50 * 40 / 100 = 20 mm high.
    if (larghezza <= 0 && altezza <= 0) {
        larghezza = naturaleL;
        altezza = naturaleA;
    } else if (larghezza <= 0) {
        larghezza = naturaleL * altezza / naturaleA;
    } else if (altezza <= 0) {
        altezza = naturaleA * larghezza / naturaleL;
    }
    Operazione op;
    op.tipo = Operazione::Immagine;
    op.indice = indice;
    op.x = x;
    op.y = y;
    op.x2 = x + larghezza;
    op.y2 = y + altezza;
    if (m_sezione == Sezione::Corpo)
        ApriContenuto();
    else if (m_sezione == Sezione::Intestazione)
        m_altezzaIntestazione = std::max(m_altezzaIntestazione, op.y2);
    else
        m_altezzaPiede = std::max(m_altezzaPiede, op.y2);
    OperazioniSezione().push_back(std::move(op));
}

void cMotoreStampa::SostituisciSegnaposto(const QString &nome, const QString &valore)
{
    // Values are read when a page is completed, not when its text is written: one set later still
    // reaches the page in progress, while completed pages keep the old one.
    m_segnaposti.insert(ImpaginazioneStampa::ChiaveSegnaposto(nome), valore);
}

double cMotoreStampa::RigaCorrente() const
{
    // The position the next line will take, also when the break before it is still pending.
    if (m_sezione == Sezione::Corpo && (m_yCorpoDaFissare || m_saltoInSospeso))
        return CimaCorpo();
    return m_y;
}

int cMotoreStampa::PaginaCorrente() const
{
    // A pending break counts as done, since whatever is written next goes on the following page.
    return m_paginaDocumento + (m_saltoInSospeso ? 1 : 0);
}

void cMotoreStampa::Risolvi(const Operazione &op, int pagina, double dy, std::vector<Operazione> &destinazione) const
{
    // A value of several lines goes on as many lines, each aligned on the text's anchor.
    const QStringList righe =
        ImpaginazioneStampa::Righe(ImpaginazioneStampa::RisolviSegnaposti(op.testo, m_segnaposti, pagina));
    // The spacing and width are those of the font recorded with the text, not of the current one.
    const double interlinea = m_font[size_t(op.indice)]->interlinea;
    for (qsizetype i = 0; i < righe.size(); ++i) {
        Operazione riga = op;
        riga.testo = righe.at(i);
        riga.y += dy + double(i) * interlinea;
        const double w = Larghezza(riga.indice, riga.testo);
        // The value is rarely as wide as its placeholder, so x is worked out again from the
        // anchor: at 190 mm a value 15 mm wide starts at 175 if kept by its end and at 182.5 if
        // centred.
        riga.x = riga.ancoraggio == 2 ? riga.x2 - w : riga.ancoraggio == 3 ? riga.x2 - w / 2 : riga.x2;
        riga.segnaposto = false;
        destinazione.push_back(std::move(riga));
    }
}

void cMotoreStampa::CompletaPagina()
{
    Pagina p;
    // The page holds on to the templates of this moment: a header or footer defined later gives
    // new templates and leaves this page as it is.
    p.intestazione = m_intestazione;
    p.piede = m_piede;
    p.cimaPiede = CimaPiede();
    p.corpo.reserve(m_corpo.size());
    for (Operazione &op : m_corpo) {
        // The body is filled with a shift of 0 because FineRiga has already given its lines their
        // y on the page.
        if (op.segnaposto)
            Risolvi(op, m_paginaDocumento, 0, p.corpo);
        else
            p.corpo.push_back(std::move(op));
    }
    m_corpo = {};
    if (m_intestazione) {
        for (const Operazione &op : m_intestazione->variabili)
            Risolvi(op, m_paginaDocumento, 0, p.bande);
    }
    if (m_piede) {
        // Footer texts count y from the top of the footer, so they are moved down by it here. The
        // footer's fixed part is not copied, and DisegnaPagine applies the same shift to it.
        for (const Operazione &op : m_piede->variabili)
            Risolvi(op, m_paginaDocumento, p.cimaPiede, p.bande);
    }
    m_pagine.push_back(std::move(p));
    ++m_paginaDocumento;
    m_paginaAperta = false;
    // The next body line starts from the top again; m_paginaAperta, now False, tells FineRiga that
    // the new page is still empty.
    m_yCorpoDaFissare = true;
}

void cMotoreStampa::ChiudiDocumento()
{
    // A document is a pair of first page and number of pages, and starts where the previous one
    // ends: after (0, 3), with 5 pages in all, comes (3, 2). When the pages have been drawn and
    // dropped both lists are empty and the count starts from 0 again.
    const int primo = m_documenti.empty() ? 0 : m_documenti.back().first + m_documenti.back().second;
    const int conteggio = int(m_pagine.size()) - primo;
    m_documenti.emplace_back(primo, conteggio);
    m_pagineRegistrate += conteggio;
    // Two pages in three copies add 6 here and 2 to m_pagineRegistrate.
    m_pagineCopie += conteggio * m_copie;
    m_paginaDocumento = 1;
    m_scritto = false;
    m_saltoInSospeso = false;
    m_yCorpoDaFissare = true;
    m_xPrecedente = kMargine;
    // Drawing at once keeps only one document's pages in memory in a long PDF job. m_avviata is
    // required because before IniziaStampa there is no file to draw on.
    if (m_avviata && (m_uscita == Uscita::Pdf || m_uscita == Uscita::FilePdf))
        DisegnaDocumentiChiusi();
}

void cMotoreStampa::FineDocumento()
{
    if (m_riga->contenuto)
        FineRiga(false);
    *m_riga = Riga();
    // A document on which nothing was drawn leaves no page.
    if (!m_scritto)
        return;
    // The break is dropped, not carried out: nothing followed the empty lines that caused it.
    m_saltoInSospeso = false;
    CompletaPagina();
    ChiudiDocumento();
}

// ---- Export ----

void cMotoreStampa::DefinisciColonnaEsportazione(int colonna, int, int, int tipo)
{
    m_tipiEsportazione.insert(colonna, tipo);
}

void cMotoreStampa::ScriviCellaEsportazione(int colonna, const QString &testo, int)
{
    m_rigaEsportazione.emplace_back(colonna, testo);
}

void cMotoreStampa::FineRigaEsportazione()
{
    // A call without cells adds an empty row, which keeps the following rows at their numbers.
    m_righeEsportazione.push_back(std::move(m_rigaEsportazione));
    m_rigaEsportazione = {};
}

bool cMotoreStampa::ScriviEsportazione(const QString &percorso, QString *errore) const
{
    FoglioEsportazione foglio;
    int riga = 0;
    for (const auto &r : m_righeEsportazione) {
        // Rows are numbered from 1, and a column whose type was not defined gets type 0.
        ++riga;
        for (const auto &[colonna, testo] : r)
            foglio.ImpostaCella(riga, colonna, testo, m_tipiEsportazione.value(colonna, 0));
    }
    return foglio.Salva(percorso, errore);
}

// ---- Run ----

void cMotoreStampa::ImpostaProva(const Prova &prova)
{
    // Both lists are emptied as well, so the numbering of the files starts again from
    // stampa-001.pdf.
    ProvaInCorso() = prova;
    FileDellaProva().clear();
    DocumentiDellaProva().clear();
}

void cMotoreStampa::TogliProva()
{
    ProvaInCorso().reset();
    FileDellaProva().clear();
    DocumentiDellaProva().clear();
}

QStringList cMotoreStampa::FileProva()
{
    return FileDellaProva();
}

QStringList cMotoreStampa::DocumentiProva()
{
    return DocumentiDellaProva();
}

qint64 cMotoreStampa::TestiMisurati()
{
    return ContaMisurati();
}

void cMotoreStampa::MostraErrore(const QString &testo) const
{
    tqSistema::Messaggio(testo, tqSistema::vbExclamation, TitoloVisibile(m_titolo));
}

QPageLayout cMotoreStampa::Impaginazione() const
{
    // The device gets no margins: the engine counts its coordinates from the edge of the sheet and
    // applies kMargine itself.
    return QPageLayout(QPageSize(QPageSize::A4), m_tipo == 2 ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

bool cMotoreStampa::IniziaStampa(const QString &titolo, int, int, int, int, int totale)
{
    // A second call while a job is running changes nothing and counts as started.
    if (m_avviata)
        return true;
    m_titolo = titolo;
    m_totale = totale;
    const QString visibile = TitoloVisibile(titolo);
    const auto &prova = ProvaInCorso();
    static const QString allegato = QStringLiteral("__ALLEGATO__");
    static const QString postel = QStringLiteral("__POSTEL__");
    // The marker at the end of the title chooses the file type, but only together with the
    // "__POSTEL__" prefix in the document title tested below.
    const bool filePdf = titolo.endsWith(QLatin1String(" *#1"));
    const bool fileXls = titolo.endsWith(QLatin1String(" #*1"));

    if (m_titoloDocumento.compare(allegato, Qt::CaseInsensitive) == 0) {
        try {
            m_percorsoUscita = tqVersioni::CartellaTemp() + allegato + QStringLiteral(".pdf");
        } catch (const std::exception &e) {
            MostraErrore(CauseErrori::Eccezione(e));
            return false;
        }
        m_uscita = Uscita::FilePdf;
    } else if (m_titoloDocumento.startsWith(postel, Qt::CaseInsensitive) && (filePdf || fileXls)) {
        // What follows the prefix is the path without extension: "__POSTEL__C:/Invio/f1" with the
        // marker " *#1" gives "C:/Invio/f1.pdf".
        m_percorsoUscita =
            m_titoloDocumento.mid(postel.size()) + (filePdf ? QStringLiteral(".pdf") : QStringLiteral(".xls"));
        m_uscita = filePdf ? Uscita::FilePdf : Uscita::FileXls;
    } else {
        const DestinazioneStampa scelta = prova ? prova->risposta : ChiediDestinazione(m_proprietario.data(), visibile);
        if (scelta == DestinazioneStampa::Annulla)
            return false;
        if (prova) {
            m_uscita = Uscita::Pdf;
            // The number is the count of files written so far plus 1, on three digits.
            // Spreadsheets count too: after stampa-001.pdf with its .xls the next is
            // stampa-003.pdf.
            m_percorsoUscita =
                QDir(prova->cartella)
                    .filePath(
                        QStringLiteral("stampa-%1.pdf").arg(FileDellaProva().size() + 1, 3, 10, QLatin1Char('0')));
        } else if (scelta == DestinazioneStampa::Stampante) {
            m_uscita = Uscita::Stampante;
            m_stampante = std::make_unique<QPrinter>(QPrinter::HighResolution);
            m_stampante->setPageLayout(Impaginazione());
            m_stampante->setDocName(visibile);
            QPrintDialog dialogo(m_stampante.get(), m_proprietario.data());
            // A refused dialog leaves m_avviata False, so a later ChiudiStampa does nothing and
            // the job can be started again.
            if (dialogo.exec() != QDialog::Accepted) {
                m_stampante.reset();
                return false;
            }
        } else if (scelta == DestinazioneStampa::Pdf) {
            m_uscita = Uscita::Pdf;
            QString percorso = QFileDialog::getSaveFileName(m_proprietario.data(), QStringLiteral("Salva in PDF"),
                                                            QDir::home().filePath(visibile + QStringLiteral(".pdf")),
                                                            QStringLiteral("Documenti PDF (*.pdf)"));
            if (percorso.isEmpty())
                return false;
            if (!percorso.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
                percorso += QStringLiteral(".pdf");
            m_percorsoUscita = percorso;
        } else {
            m_uscita = Uscita::Anteprima;
        }
    }

    if (m_uscita == Uscita::FilePdf || m_uscita == Uscita::Pdf || m_uscita == Uscita::FileXls) {
        // The temporary attachment is only ever read after the job, which
        // ends by removing it if it fails: written in place, without the
        // temporary file and the disk sync of a file kept for the user.
        if (m_uscita == Uscita::FilePdf && m_titoloDocumento.compare(allegato, Qt::CaseInsensitive) == 0)
            m_file = std::make_unique<QFile>(m_percorsoUscita);
        else
            m_file = std::make_unique<QSaveFile>(m_percorsoUscita);
        // Opened before any page is drawn, so a path that cannot be written is reported at the
        // start and not after a long job.
        if (!m_file->open(QIODevice::WriteOnly)) {
            MostraErrore(FileStampa::MessaggioScrittura(m_percorsoUscita, CauseErrori::File(*m_file)));
            m_file.reset();
            return false;
        }
    }

    if (prova)
        DocumentiDellaProva().append(m_titoloDocumento);
    // Under a run's own progress (a job per document) the job shows none.
    if (!cAvanzamentoStampe::InCorso()) {
        m_avanzamentoForm = new frmAvanzamentoStampa(m_proprietario.data(), visibile);
        m_avanzamentoForm->show();
    }
    m_avviata = true;
    return true;
}

void cMotoreStampa::ImpostaAvanzamento(int fatti)
{
    m_avanzamento = fatti;
    if (m_avanzamentoForm) {
        // The window's events (its Annulla) are handled as the per cent
        // moves, and at least every 64 steps: the steps of a long job within
        // one per cent show nothing new. Its bar is repainted as the per
        // cent moves, at most once in 40 ms of work: a quick list of
        // thousands of lines would spend a good part of its time painting
        // its bar a hundred times.
        constexpr int PassiSenzaEventi = 64;
        constexpr qint64 MillisecondiTraDisegni = 40;
        // Multiplied as qint64, since an int would overflow above about 21 million steps. With 50
        // steps done out of 200 the result is 25; without a total it stays 0.
        const int percento = m_totale > 0 ? int(qint64(fatti) * 100 / m_totale) : 0;
        const bool indietro = fatti < m_passoMostrato;
        const bool mosso = percento != m_percentoMostrato;
        if (mosso || fatti - m_passoMostrato >= PassiSenzaEventi || indietro) {
            // When the per cent moves again within 40 ms the window is called with the old value:
            // the bar stays still, while the window can take its events. mosso then remains True
            // at the following steps, until the time has passed and the new value is taken.
            if (mosso &&
                (indietro || !m_ultimoDisegno.isValid() || m_ultimoDisegno.hasExpired(MillisecondiTraDisegni))) {
                m_percentoMostrato = percento;
                m_ultimoDisegno.start();
            }
            m_passoMostrato = fatti;
            m_avanzamentoForm->ImpostaAvanzamento(m_percentoMostrato);
        }
    }
}

bool cMotoreStampa::Interrotta()
{
    // Once True, the answer stays True for this object, even if the window that gave it is gone.
    if (!m_interrotta) {
        const auto &prova = ProvaInCorso();
        // A trial can cancel the job at a chosen step: with annullaAlPasso 5 the answer turns True
        // once ImpostaAvanzamento has reached 5. A negative value never cancels.
        if (prova && prova->annullaAlPasso >= 0 && m_avanzamento >= prova->annullaAlPasso)
            m_interrotta = true;
        else if (m_avanzamentoForm && m_avanzamentoForm->Interrotta())
            m_interrotta = true;
    }
    return m_interrotta;
}

int cMotoreStampa::NumeroPagine() const
{
    return m_pagineCopie;
}

int cMotoreStampa::PagineInAttesa() const
{
    // For PDF outputs this falls to 0 each time a document closes during the job; for printer and
    // preview it grows to the end.
    return int(m_pagine.size());
}

void cMotoreStampa::Disegna(QPagedPaintDevice *dispositivo) const
{
    // A painter and a first-page flag of its own: each call draws the whole job from the start, so
    // the preview can ask for it again.
    QPainter pittore(dispositivo);
    bool prima = true;
    DisegnaPagine(pittore, dispositivo, prima);
}

void cMotoreStampa::DisegnaPagine(QPainter &pittore, QPagedPaintDevice *dispositivo, bool &prima) const
{
    // The painter works in units of 1/7200 inch and is scaled to the device: at 1200 dots per inch
    // the factor is 1/6, and 7200 units cover 1200 dots.
    const double sx = dispositivo->logicalDpiX() / 7200.0;
    const double sy = dispositivo->logicalDpiY() / 7200.0;
    const double larghezzaPagina = m_tipo == 2 ? 297 : 210;
    const double altezzaPagina = m_tipo == 2 ? 210 : 297;
    const QRectF foglio(0, 0, larghezzaPagina * kUnitaPerMm, altezzaPagina * kUnitaPerMm);
    QPen penna(Qt::black, kTratto * kUnitaPerMm);
    penna.setCapStyle(Qt::FlatCap);

    auto disegnaOperazioni = [&](const std::vector<Operazione> &ops, double dy, int &fontAttivo) {
        for (const Operazione &op : ops) {
            switch (op.tipo) {
            case Operazione::Testo: {
                if (op.testo.isEmpty())
                    break;
                const Font &f = *m_font[size_t(op.indice)];
                // The font is set only when it changes, as most operations in a row share it.
                if (fontAttivo != op.indice) {
                    pittore.setFont(f.font);
                    fontAttivo = op.indice;
                }
                // drawText wants the baseline, while y is the top of the line: the font's ascent
                // makes up the difference.
                pittore.drawText(QPointF(op.x * kUnitaPerMm, (op.y + dy + f.ascesa) * kUnitaPerMm), op.testo);
                break;
            }
            case Operazione::Linea:
                pittore.drawLine(QPointF(op.x * kUnitaPerMm, (op.y + dy) * kUnitaPerMm),
                                 QPointF(op.x2 * kUnitaPerMm, (op.y2 + dy) * kUnitaPerMm));
                break;
            case Operazione::Rettangolo:
                // The corners may have been given in any order; normalized avoids a rectangle with
                // negative sides.
                pittore.drawRect(QRectF(QPointF(op.x * kUnitaPerMm, (op.y + dy) * kUnitaPerMm),
                                        QPointF(op.x2 * kUnitaPerMm, (op.y2 + dy) * kUnitaPerMm))
                                     .normalized());
                break;
            case Operazione::Immagine:
                pittore.drawImage(QRectF(QPointF(op.x * kUnitaPerMm, (op.y + dy) * kUnitaPerMm),
                                         QPointF(op.x2 * kUnitaPerMm, (op.y2 + dy) * kUnitaPerMm)),
                                  m_immagini[size_t(op.indice)]);
                break;
            }
        }
    };

    for (const auto &[primaPagina, conteggio] : m_documenti) {
        // A document is repeated as a whole: two pages in two copies come out as 1, 2, 1, 2.
        for (int copia = 0; copia < m_copie; ++copia) {
            for (int i = 0; i < conteggio; ++i) {
                // The device starts with a page already open, so a new one is asked for before
                // every page but the first. The flag belongs to the caller, and for a PDF drawn
                // document by document it spans all the calls.
                if (!prima)
                    dispositivo->newPage();
                prima = false;
                const Pagina &p = m_pagine[size_t(primaPagina + i)];
                pittore.save();
                pittore.scale(sx, sy);
                pittore.setClipRect(foglio);
                pittore.setPen(penna);
                pittore.setBrush(Qt::NoBrush);
                // Starts from no font on each page, because restore() also takes back the font set
                // on the previous one.
                int fontAttivo = -1;
                if (p.intestazione)
                    disegnaOperazioni(p.intestazione->fisse, 0, fontAttivo);
                if (p.piede)
                    disegnaOperazioni(p.piede->fisse, p.cimaPiede, fontAttivo);
                // The filled texts already have their place on the page and need no shift. The
                // body comes last and covers the bands where they overlap.
                disegnaOperazioni(p.bande, 0, fontAttivo);
                disegnaOperazioni(p.corpo, 0, fontAttivo);
                pittore.restore();
            }
        }
    }
}

void cMotoreStampa::ApriDisegno()
{
    // Opened at the first document closed and then kept, so all the documents of the job end up in
    // one PDF.
    if (m_disegno)
        return;
    auto d = std::make_unique<Disegno>();
    d->scrittore = std::make_unique<QPdfWriter>(m_file.get());
    d->scrittore->setResolution(1200);
    d->scrittore->setPageLayout(Impaginazione());
    d->scrittore->setTitle(TitoloVisibile(m_titolo));
    d->scrittore->setCreator(QStringLiteral("Velmorasti"));
    d->pittore.begin(d->scrittore.get());
    m_disegno = std::move(d);
}

void cMotoreStampa::DisegnaDocumentiChiusi()
{
    ApriDisegno();
    DisegnaPagine(m_disegno->pittore, m_disegno->scrittore.get(), m_disegno->prima);
    // Only pages and documents go. Fonts and pictures stay, as the operations still to come refer
    // to them by index.
    m_pagine.clear();
    m_documenti.clear();
}

bool cMotoreStampa::ConfermaFile()
{
    // commit puts the finished file in place of the old one; until then a file already at that
    // path is untouched.
    if (auto *sicuro = qobject_cast<QSaveFile *>(m_file.get()))
        return sicuro->commit();
    // Written in place: whole once flushed and closed without error.
    if (!m_file->flush())
        return false;
    m_file->close();
    // Looks at the error after close, which can still fail to write.
    return m_file->error() == QFileDevice::NoError;
}

void cMotoreStampa::ScartaFile()
{
    if (!m_file)
        return;
    // A file written in place that did not end is removed; a temporary
    // file never committed goes by itself.
    if (auto *diretto = qobject_cast<QFile *>(m_file.get())) {
        diretto->close();
        diretto->remove();
    }
    m_file.reset();
}

bool cMotoreStampa::ScriviPdf(const QString &percorso)
{
    // The pages of the job's last documents, and the file's end.
    DisegnaDocumentiChiusi();
    // Ending the painter writes the rest of the PDF, so the drawing must be closed before the file
    // is confirmed.
    m_disegno.reset();
    if (!ConfermaFile()) {
        // The cause is read from m_file, so the message comes before ScartaFile destroys it.
        MostraErrore(FileStampa::MessaggioScrittura(percorso, CauseErrori::File(*m_file)));
        ScartaFile();
        return false;
    }
    m_file.reset();
    m_fileScritto = percorso;
    return true;
}

bool cMotoreStampa::ChiudiStampa()
{
    if (!m_avviata)
        return false;
    // Cleared first, so that the last ChiudiDocumento does not draw by itself; ScriviPdf draws
    // those pages and closes the file.
    m_avviata = false;
    // A band left open is closed as if its end had been called, so its content is not lost.
    if (m_sezione != Sezione::Corpo) {
        if (m_sezione == Sezione::Intestazione)
            FineIntestazione();
        else
            FinePiede();
    }
    if (m_riga->contenuto)
        FineRiga(false);
    *m_riga = Riga();
    // A job that recorded no page still gives one, with header and footer if defined, so the
    // output is never without pages. When earlier documents exist, an empty last one adds nothing.
    if (m_scritto || m_pagineRegistrate == 0) {
        m_saltoInSospeso = false;
        CompletaPagina();
        ChiudiDocumento();
    }
    // Closes the progress window before messages or the preview appear; with no window the pointer
    // is null and delete does nothing.
    delete m_avanzamentoForm.data();

    const auto &prova = ProvaInCorso();
    switch (m_uscita) {
    case Uscita::FilePdf:
    case Uscita::Pdf: {
        const bool ok = ScriviPdf(m_percorsoUscita);
        if (ok && prova) {
            FileDellaProva().append(m_percorsoUscita);
            if (!m_righeEsportazione.empty() || !m_rigaEsportazione.empty()) {
                // Replaces the four characters of ".pdf": stampa-001.pdf is joined by
                // stampa-001.xls.
                const QString xls = m_percorsoUscita.left(m_percorsoUscita.size() - 4) + QStringLiteral(".xls");
                QString errore;
                if (ScriviEsportazione(xls, &errore))
                    FileDellaProva().append(xls);
            }
        }
        return ok;
    }
    case Uscita::FileXls: {
        if (!m_rigaEsportazione.empty())
            FineRigaEsportazione();
        FoglioEsportazione foglio;
        int riga = 0;
        for (const auto &r : m_righeEsportazione) {
            ++riga;
            for (const auto &[colonna, testo] : r)
                foglio.ImpostaCella(riga, colonna, testo, m_tipiEsportazione.value(colonna, 0));
        }
        const QByteArray xml = foglio.Xml();
        // A short write counts as a failure too; the file is confirmed only when all the bytes
        // were accepted.
        if (m_file->write(xml) != xml.size() || !ConfermaFile()) {
            MostraErrore(FileStampa::MessaggioScrittura(m_percorsoUscita, CauseErrori::File(*m_file)));
            ScartaFile();
            return false;
        }
        m_file.reset();
        m_fileScritto = m_percorsoUscita;
        if (prova)
            FileDellaProva().append(m_percorsoUscita);
        return true;
    }
    case Uscita::Stampante: {
        // Puts the origin at the edge of the sheet, where the recorded coordinates start, instead
        // of at the printable area.
        m_stampante->setFullPage(true);
        Disegna(m_stampante.get());
        const bool ok = m_stampante->printerState() != QPrinter::Error;
        if (!ok)
            MostraErrore(QStringLiteral("Impossibile stampare il documento."));
        m_stampante.reset();
        return ok;
    }
    case Uscita::Anteprima: {
        // Stays empty when there is nothing to export and export was not enabled; the preview
        // receives it in either case.
        std::function<bool(const QString &, QString *)> esporta;
        if (m_esportazione || !m_righeEsportazione.empty() || !m_rigaEsportazione.empty()) {
            // ScriviEsportazione reads only the finished rows, so the one in progress is closed
            // first.
            if (!m_rigaEsportazione.empty())
                FineRigaEsportazione();
            esporta = [this](const QString &percorso, QString *errore) { return ScriviEsportazione(percorso, errore); };
        }
        // Both functions use this object's pages and rows while exec runs, so the engine must stay
        // alive and unchanged until the preview is closed.
        frmAnteprimaStampa anteprima(
            m_proprietario.data(), TitoloVisibile(m_titolo), Impaginazione(),
            [this](QPrinter *stampante) {
                stampante->setFullPage(true);
                Disegna(stampante);
            },
            esporta);
        anteprima.exec();
        return true;
    }
    }
    return true;
}
