/*
 * Prints invoices, credit notes and pro-formas through the print engine, driven by a table of
 * positions and switches picked by layout type. A run defines the page template first (header,
 * footer with placeholders for the amounts, columns), then starts the job and writes the body,
 * which gives the placeholders their values. A single document has its heading in the page header,
 * a batch writes it in the body of each document. The font object is the engine's own and is
 * changed in place, so a size or weight set in one method stays in force in the next until it is
 * set again.
 */
#include "printing/LayoutFattura.h"

#include "database/mDittaInLinea.h"
#include "platform/cMotoreStampa.h"
#include "printing/TestiFattura.h"

#include <iterator>
#include <vector>

using StampaDocumenti::DocumentoStampa;
using StampaDocumenti::RigaStampa;

namespace {

const QString ACapo = QStringLiteral("\r\n");
const QString Importo = QStringLiteral("#,##0.00");
const QString Blank = QStringLiteral(" ");

// Alignment codes of ScriviTesto.
enum : int { Spazio = 0, Sinistra = 1, Destra = 2, Centrato = 3, CentroPagina = 6 };

QString Formato(Currency valore)
{
    return valore.formatta(Importo);
}

} // namespace

// The values are matched by position: the three rates, then the three descriptions in the same
// order of charges. The sequence has to follow the members of RitenuteAzienda.
RitenuteAzienda RitenuteAzienda::AziendaInLinea()
{
    return {mDittaInLinea::AliquotaCassa1(),        mDittaInLinea::AliquotaCassa2(),
            mDittaInLinea::AliquotaAltraRitenuta(), mDittaInLinea::DescrizioneCassa1(),
            mDittaInLinea::DescrizioneCassa2(),     mDittaInLinea::DescrizioneAltraRitenuta()};
}

// What one layout does differently from the others. The plain and the
// contributions layouts differ in their page (columns or ruled table, the
// totals block); the batch copies keep one page template for every
// document, so the addressee, title line and codes go into the body and the
// company footer reaches the footer through placeholders.
struct LayoutFattura::Disposizione
{
    // A box between two corners, or, with riquadro false, a straight rule: the tables then give
    // both ends the same x or the same y.
    struct Figura
    {
        double x1, y1, x2, y2;
        bool riquadro;
    };
    // One column caption. The empty text stands for the company's own caption just in the first
    // position; Modello prints an empty text elsewhere as it is.
    struct Didascalia
    {
        QString testo; // "" the company's IntestazioneColonna1
        double x;
        int allineamento;
    };
    // One body column. Celle counts from 1 to the size of the list, so the numbers n must cover
    // exactly that range without gaps, in whatever order they are listed.
    struct Colonna
    {
        int n;
        double x, larghezza;
        int allineamento;
    };

    bool ritenute; // ruled table with amounts by kind of charge; totals with contributions and withholdings
    bool lotto;    // one template for many documents: heading in the body, footer texts as placeholders

    // Page header: figures (after the logo), then the column captions (size 11, regular).
    std::vector<Figura> figure;
    double yDidascalie;
    std::vector<Didascalia> didascalie;
    bool didascalieACapo; // new line after the last caption

    // The heading (addressee box, title line, codes).
    double xNome;                  // name and address lines (the courtesy title stands at 108)
    double yResto;                 // 0: the line after the name
    double yIndirizzo;             // 0: the next line
    double yIndirizzoDopoResto;    // when the rest of the name was printed
    bool nomeSoloConCliente;       // the name lines only when the customer exists
    bool righeVuoteSenzaIndirizzo; // two blank lines for a customer without address
    bool celleVuote;               // empty cells after the courtesy title and at the end (in the body)
    double yTitolo;
    bool yTitoloSuOgniTesto; // every text of the title line carries its y
    double yCodice;          // 0: on the title line
    double yCodiceFiscale;
    double dimensioneCodici;

    // Page footer.
    double dimensioneRigaPiede; // the leading blank line (contributions layouts)
    bool rigaDopoTotaliColonne; // size 9 bold and one more line after the boxes of the column totals
    double dyIva;               // the VAT summary's offset in the band
    double xPiede, yPiedeEmesso, yPiedeProForma;
    double yAvviso;      // 0: after an empty line under the company footer
    bool piedeConAvviso; // issued documents: the footer placeholder holds the footer, CR LF and the notice

    // Body.
    double fineCorpo, inizioCorpo;
    std::vector<Colonna> colonne;                      // in the order they are defined
    // Riga tests colonnaImporto alone and then writes the rate into colonnaAliquota as well, so a
    // layout that sets the first must set the second.
    int colonnaImporto, colonnaAliquota, colonnaVuota; // 0: none (amounts placed by position)
    double dimensioneAvvio;                            // font size at the body's start, 0 unchanged
    double yPrimoTesto;
    bool primoTestoACapo;
    double dimensionePrimaRiga; // font size set after the first text, 0 unchanged
    bool primaRigaChiusa;       // the first line ends with its own RigaSuccessiva
    double dimensioneRighe;
    bool rigaVuotaPrima;       // RigaSuccessiva before each line
    bool rigaDopoIntestazione; // RigaSuccessiva after the heading printed again on a new page
    bool avanzamentoPerRiga;
    bool avanzamentoPerDocumento;
    bool interrottaPrima;  // the single document is laid out only when the job was not cancelled
    bool valoriSenzaRighe; // totals and VAT also for a document without lines
    bool noteSenzaRighe;   // notes also for a document without lines
    bool totaliPrimaDelleNote;
    bool ivaPrimaDelleNote;
    bool fineDocumento;
};

namespace {

using D = LayoutFattura::Disposizione;

const std::vector<D::Didascalia> DidascalieSemplici{
    {QString(), 17, Sinistra}, {QStringLiteral("Imponibile"), 180, Destra}, {QStringLiteral("Aliq."), 195, Destra}};

// Gives the settings of one layout. The tables are function statics, built on the first call
// whatever the type asked for, so the returned reference stays valid for as long as the layouts
// use it. The two batch tables start as copies of the single ones, so a change to a single layout
// reaches its batch copy too, unless that copy overrides the member.
const D &Tabella(LayoutFattura::Tipo tipo)
{
    // Designated initialisers must follow the declaration order of Disposizione, and a member left
    // out would silently become zero, false or empty. Column 3 spans 110 to 175, across columns 1
    // and 2; it receives empty cells only, while the amount goes to column 2 and the rate to
    // column 4.
    static const D semplice{
        .ritenute = false,
        .lotto = false,
        .figure = {{105, 50, 195, 80, true}, {15, 93, 195, 93, false}, {15, 100, 195, 100, false}},
        .yDidascalie = 95,
        .didascalie = DidascalieSemplici,
        .didascalieACapo = true,
        .xNome = 110,
        .yResto = 0,
        .yIndirizzo = 0,
        .yIndirizzoDopoResto = 0,
        .nomeSoloConCliente = true,
        .righeVuoteSenzaIndirizzo = true,
        .celleVuote = false,
        .yTitolo = 88,
        .yTitoloSuOgniTesto = false,
        .yCodice = 0,
        .yCodiceFiscale = 83,
        .dimensioneCodici = 11,
        .dimensioneRigaPiede = 0,
        .rigaDopoTotaliColonne = false,
        .dyIva = 0,
        .xPiede = 20,
        .yPiedeEmesso = 50,
        .yPiedeProForma = 37,
        .yAvviso = 0,
        .piedeConAvviso = false,
        .fineCorpo = 198,
        .inizioCorpo = 101,
        .colonne = {{1, 18, 130, Sinistra}, {2, 150, 30, Destra}, {4, 185, 12, Destra}, {3, 110, 65, Sinistra}},
        .colonnaImporto = 2,
        .colonnaAliquota = 4,
        .colonnaVuota = 3,
        .dimensioneAvvio = 11,
        .yPrimoTesto = 98,
        .primoTestoACapo = true,
        .dimensionePrimaRiga = 0,
        .primaRigaChiusa = true,
        .dimensioneRighe = 11,
        .rigaVuotaPrima = false,
        .rigaDopoIntestazione = false,
        .avanzamentoPerRiga = true,
        .avanzamentoPerDocumento = false,
        .interrottaPrima = false,
        .valoriSenzaRighe = false,
        .noteSenzaRighe = true,
        .totaliPrimaDelleNote = true,
        .ivaPrimaDelleNote = true,
        .fineDocumento = false,
    };
    // The vertical rules at 130, 155 and 180 tie several places together: the amounts in Riga end
    // at 153, 178 and 193, and the column totals and their boxes in Piede use the same edges.
    // Moving a rule here means moving those too. The single body column leaves the amounts to be
    // placed by position.
    static const D ritenute{
        .ritenute = true,
        .lotto = false,
        .figure = {{105, 50, 195, 80, true},
                   {15, 88, 195, 95, true},
                   {15, 88, 195, 196, true},
                   {130, 88, 130, 196, false},
                   {155, 88, 155, 196, false},
                   {180, 88, 180, 196, false}},
        .yDidascalie = 90,
        .didascalie = {{QString(), 17, Sinistra},
                       {QStringLiteral("Altri addebiti"), 132, Sinistra},
                       {QStringLiteral("Onorari"), 161, Sinistra},
                       {QStringLiteral("Aliq."), 185, Sinistra}},
        .didascalieACapo = false,
        .xNome = 108,
        .yResto = 0,
        .yIndirizzo = 0,
        .yIndirizzoDopoResto = 0,
        .nomeSoloConCliente = true,
        .righeVuoteSenzaIndirizzo = true,
        .celleVuote = false,
        .yTitolo = 82,
        .yTitoloSuOgniTesto = true,
        .yCodice = 84,
        .yCodiceFiscale = 81,
        .dimensioneCodici = 9,
        .dimensioneRigaPiede = 9,
        .rigaDopoTotaliColonne = true,
        .dyIva = 8,
        .xPiede = 15,
        .yPiedeEmesso = 52,
        .yPiedeProForma = 50,
        .yAvviso = 0,
        .piedeConAvviso = false,
        .fineCorpo = 188,
        .inizioCorpo = 100,
        .colonne = {{1, 18, 100, Sinistra}},
        .colonnaImporto = 0,
        .colonnaAliquota = 0,
        .colonnaVuota = 0,
        .dimensioneAvvio = 10,
        .yPrimoTesto = 96,
        .primoTestoACapo = false,
        .dimensionePrimaRiga = 0,
        .primaRigaChiusa = false,
        .dimensioneRighe = 10,
        .rigaVuotaPrima = true,
        .rigaDopoIntestazione = false,
        .avanzamentoPerRiga = true,
        .avanzamentoPerDocumento = true,
        .interrottaPrima = true,
        .valoriSenzaRighe = false,
        .noteSenzaRighe = false,
        .totaliPrimaDelleNote = false,
        .ivaPrimaDelleNote = false,
        .fineDocumento = true,
    };
    // Batch copy of the plain layout. The rate sits in column 3 here instead of 4, so colonne,
    // colonnaAliquota and colonnaVuota must change together. The starting font size is left alone
    // because the heading, written first in each body, sets its own sizes, and dimensionePrimaRiga
    // sets the one for the first line.
    static const D lottoSemplice = [] {
        D d = semplice;
        d.lotto = true;
        d.yResto = 61;
        d.yIndirizzo = 62;
        d.yIndirizzoDopoResto = 66;
        d.nomeSoloConCliente = false;
        d.righeVuoteSenzaIndirizzo = false;
        d.celleVuote = true;
        d.yPiedeProForma = 38;
        d.yAvviso = 65;
        d.colonne = {{1, 18, 130, Sinistra}, {2, 150, 30, Destra}, {3, 185, 12, Destra}};
        d.colonnaAliquota = 3;
        d.colonnaVuota = 0;
        d.dimensioneAvvio = 0;
        d.yPrimoTesto = 97;
        d.dimensionePrimaRiga = 11;
        d.rigaVuotaPrima = true;
        d.rigaDopoIntestazione = true;
        d.avanzamentoPerRiga = false;
        d.avanzamentoPerDocumento = true;
        d.valoriSenzaRighe = true;
        d.totaliPrimaDelleNote = false;
        d.ivaPrimaDelleNote = false;
        d.fineDocumento = true;
        return d;
    }();
    // Batch copy of the contributions layout, with a taller table (down to 204) and a body that
    // ends at 196 instead of 188. The captions keep their order, so index 2 is the fees caption
    // that is replaced here.
    static const D lottoProfessionale = [] {
        D d = ritenute;
        d.lotto = true;
        d.figure = {{15, 88, 195, 204, true},   {130, 88, 130, 204, false}, {155, 88, 155, 204, false},
                    {180, 88, 180, 204, false}, {105, 50, 195, 80, true},   {15, 88, 195, 95, true}};
        d.didascalie[2] = {QStringLiteral("Onorario"), 160, Sinistra};
        d.nomeSoloConCliente = false;
        d.righeVuoteSenzaIndirizzo = false;
        d.dimensioneRigaPiede = 11;
        d.rigaDopoTotaliColonne = false;
        d.yAvviso = 73;
        d.piedeConAvviso = true;
        d.fineCorpo = 196;
        d.dimensioneAvvio = 0;
        d.dimensionePrimaRiga = 10;
        d.avanzamentoPerRiga = false;
        d.interrottaPrima = false;
        d.valoriSenzaRighe = true;
        d.noteSenzaRighe = true;
        d.totaliPrimaDelleNote = true;
        d.ivaPrimaDelleNote = false;
        return d;
    }();
    // The last case leaves the switch and is returned after it, so every path returns a table,
    // even for a value outside the enumeration.
    switch (tipo) {
    case LayoutFattura::Tipo::Semplice:
        return semplice;
    case LayoutFattura::Tipo::Ritenute:
        return ritenute;
    case LayoutFattura::Tipo::LottoSemplice:
        return lottoSemplice;
    case LayoutFattura::Tipo::LottoProfessionale:
        break;
    }
    return lottoProfessionale;
}

// Reached by index: TotaliSemplici places entry i on the page and ValoriTotali fills the same
// entry, so the order is part of the contract. The first two names also occur in the other list
// with other meanings: here they are the taxable total and the VAT, there the other charges and
// the fees.
const QStringList SegnapostiSemplici{QStringLiteral("(.TOTALE1.)"), QStringLiteral("(.TOTALE2.)"),
                                     QStringLiteral("(.TOTALE3.)"), QStringLiteral("(.TOTALEScontoCassa.)"),
                                     QStringLiteral("(.TOTALENetto.)")};
// Entries 0 and 1 are the column totals, which Piede writes by their literal names; entries 2 to 8
// belong to the block in TotaliRitenute. A renamed entry must be changed in Piede as well.
const QStringList SegnapostiRitenute{QStringLiteral("(.TOTALE1.)"),
                                     QStringLiteral("(.TOTALE2.)"),
                                     QStringLiteral("(.TOTALEContributo.)"),
                                     QStringLiteral("(.TOTALECassa.)"),
                                     QStringLiteral("(.TOTALEComplessivo.)"),
                                     QStringLiteral("(.TOTALERitenuta.)"),
                                     QStringLiteral("(.TOTALEAltraRitenuta.)"),
                                     QStringLiteral("(.TOTALEScontoCassa.)"),
                                     QStringLiteral("(.TOTALEDaPagare.)")};
// What this placeholder holds depends on the kind of document: the company footer for issued
// documents, the notice for pro-formas, whose company footer goes into PiedeFattura1.
const QString PiedeFattura = QStringLiteral("(.PIEDEFATTURA.)");
const QString PiedeFattura1 = QStringLiteral("(.PIEDEFATTURA1.)");

// The VAT summary names its rows from 0 to 5. RiepilogoIva, Azzera and ValoriIva build the names
// through these three functions, so that the text placed and the text replaced agree.
QString Sigla(int n)
{
    return QStringLiteral("(.DETTAGLIOSIGLA%1.)").arg(n);
}
QString Imponibile(int n)
{
    return QStringLiteral("(.DETTAGLIOIMPONIBILE%1.)").arg(n);
}
QString Imposta(int n)
{
    return QStringLiteral("(.DETTAGLIOIMPOSTA%1.)").arg(n);
}

} // namespace

// Prints nothing yet; it fixes the layout and the kind of document for the whole run. The methods
// here decide by m_lEmessa and not by the document's own lEmesso, so a batch must not mix issued
// documents and pro-formas.
LayoutFattura::LayoutFattura(cMotoreStampa &stampa, Tipo tipo, bool lEmessa,
                             const StampaDocumenti::AziendaStampa &azienda, const RitenuteAzienda &ritenute,
                             const QString &cLogo)
    : m_stampa(stampa), m_d(Tabella(tipo)), m_lEmessa(lEmessa), m_azienda(azienda), m_ritenute(ritenute), m_cLogo(cLogo)
{
}

// ---- Runs ----

bool LayoutFattura::StampaDocumento(const DocumentoStampa &doc, const QString &cTitolo, qint16 nTipoNumero,
                                    const QString &cTitoloLavoro)
{
    // The template is complete before the job starts, and it needs the document because a single
    // layout puts the heading and the split payment text into it.
    Modello(&doc, cTitolo, nTipoNumero);
    // The progress counts the lines, and the document too where it is counted.
    const int totale = int(doc.righe.size()) + (m_d.avanzamentoPerDocumento ? 1 : 0);
    // With three lines the total is 3 in the plain layout and 4 in the contributions one, where
    // Corpo adds a last step for the document. When the job does not start, nothing is written and
    // ChiudiStampa is not called.
    if (!m_stampa.IniziaStampa(cTitoloLavoro, 0, 0, 0, 0, totale))
        return false;
    AvviaCorpo();
    // A cancelled job skips the body in the layouts that ask for this check, but is still closed
    // and still returns true: the result tells that the job started, not that it was printed in
    // full.
    if (!m_d.interrottaPrima || !m_stampa.Interrotta())
        Corpo(doc, cTitolo, nTipoNumero);
    m_stampa.ChiudiStampa();
    return true;
}

// Without a document the template has neither heading nor split payment text, and the title and
// number type passed on are not used. The documents follow through DocumentoLotto once this has
// returned true; neither method closes the job. The layout must be one of the two batch types,
// since Corpo writes the heading only for those.
bool LayoutFattura::AvviaLotto(const QString &cTitoloLavoro, int nDocumenti)
{
    Modello(nullptr, QString(), 1);
    if (!m_stampa.IniziaStampa(cTitoloLavoro, 0, 0, 0, 0, nDocumenti))
        return false;
    AvviaCorpo();
    return true;
}

// Can be called again for each document of the batch: Corpo blanks the placeholders before
// anything else, so no amount of the previous document is carried over. The progress is not
// advanced here, although the job was started with the number of documents as its total.
void LayoutFattura::DocumentoLotto(const DocumentoStampa &doc, const QString &cTitolo, qint16 nTipoNumero)
{
    Corpo(doc, cTitolo, nTipoNumero);
}

// ---- Page template ----

void LayoutFattura::Modello(const DocumentoStampa *doc, const QString &cTitolo, qint16 nTipoNumero)
{
    CarattereStampa &c = m_stampa.Carattere();
    m_stampa.IniziaIntestazione();
    if (!m_cLogo.isEmpty())
        m_stampa.StampaImmagine(5, 5, m_cLogo, 0, 0);
    for (const D::Figura &f : m_d.figure)
        m_stampa.Riquadro(f.x1, f.y1, f.x2, f.y2, f.riquadro ? 1 : 0, 0, 1, 0, 1, 0);
    // A batch skips the heading here because the page header is shared by all its documents.
    if (!m_d.lotto && doc)
        Intestazione(*doc, cTitolo, nTipoNumero);
    // Set again because the heading, when it was written, has changed the font, and when it was
    // not, the font is whatever was in force before.
    c.Size = 11;
    c.Bold = false;
    for (size_t i = 0; i < m_d.didascalie.size(); ++i) {
        const D::Didascalia &t = m_d.didascalie[i];
        const bool ultima = i + 1 == m_d.didascalie.size();
        // Only the last caption may end the line; the others stay on the same y, told apart by
        // their x.
        m_stampa.ScriviTesto(t.testo.isEmpty() && i == 0 ? m_azienda.cIntestazioneColonna1 : t.testo, t.allineamento,
                             m_d.yDidascalie, t.x, ultima && m_d.didascalieACapo);
    }
    m_stampa.FineIntestazione();

    Piede(doc && !m_d.lotto && doc->lSplitPayment ? QStringLiteral(" (Split payment)") : QString());

    m_stampa.FineCorpo(m_d.fineCorpo);
    c.Bold = false;
    for (const D::Colonna &col : m_d.colonne)
        m_stampa.DefinisciColonna(col.n, col.x, col.larghezza, col.allineamento);
}

// The addressee, the title line and the customer's codes: in the page header
// of a single document, in the body of each document of a batch.
void LayoutFattura::Intestazione(const DocumentoStampa &doc, const QString &cTitolo, qint16 nTipoNumero)
{
    CarattereStampa &c = m_stampa.Carattere();
    // A missing customer is replaced by an empty one, so the title line and the two code texts are
    // still composed, from empty values, without a test at each use.
    const bool cliente = doc.cliente.has_value();
    const StampaDocumenti::ClienteStampa vuoto;
    const StampaDocumenti::ClienteStampa &cl = cliente ? *doc.cliente : vuoto;

    c.Size = 7;
    c.Bold = true;
    m_stampa.ScriviTesto(cl.cTitoloCortesia.isEmpty() ? QStringLiteral("Destinatario/Intestazione")
                                                      : cl.cTitoloCortesia,
                         Sinistra, 52, 108, !m_d.celleVuote);
    // The plain batch ends the line by itself and writes a full row of empty cells, where the
    // other layouts end the line with the title text.
    if (m_d.celleVuote) {
        m_stampa.RigaSuccessiva();
        c.Size = 11;
        Celle(QString());
    }
    c.Size = 11;
    const TestiFattura::NomeDiviso nome = TestiFattura::DividiNome(cl.cRagioneSociale);
    const bool resto = !nome.cResto.trimmed().isEmpty();
    // A batch writes the first name line even without a customer, then as an empty text, so the
    // lines below start from the same place in each document.
    if (cliente || !m_d.nomeSoloConCliente) {
        m_stampa.ScriviTesto(nome.cPrimaParte, Sinistra, 57, m_d.xNome);
        m_stampa.RigaSuccessiva();
        if (resto) {
            m_stampa.ScriviTesto(nome.cResto, Sinistra, m_d.yResto, m_d.xNome);
            m_stampa.RigaSuccessiva();
        }
    }
    if (cliente && doc.sede) {
        // The address gives way to a second name line. In the plain batch the name stands at 57;
        // with a rest at 61 the address goes to 66, without it to 62. In the other layouts both
        // values are 0 and the address takes the next line.
        m_stampa.ScriviTesto(doc.sede->cIndirizzo, Sinistra, resto ? m_d.yIndirizzoDopoResto : m_d.yIndirizzo,
                             m_d.xNome, true);
        m_stampa.ScriviTesto(TestiFattura::RigaComune(*doc.sede), Sinistra, 0, m_d.xNome, true);
    } else if (m_d.righeVuoteSenzaIndirizzo) {
        // Reached for a customer without address and also when there is no customer at all; the
        // two blanks take the place of the address and town lines.
        m_stampa.ScriviTesto(Blank, Sinistra, 0, m_d.xNome, true);
        m_stampa.ScriviTesto(Blank, Sinistra, 0, m_d.xNome, true);
    }

    // Layouts that place every text give the title's y to each piece; the others pass 0, which
    // keeps the piece on the line the title has opened.
    const double y = m_d.yTitoloSuOgniTesto ? m_d.yTitolo : 0;
    c.Bold = true;
    // The title line is composed of pieces because the font size changes between them: title,
    // "n°", number, "del", date. None after the first has an x of its own, so the order of the
    // calls is the order of reading.
    m_stampa.ScriviTesto(cTitolo + Blank, Sinistra, m_d.yTitolo, 15);
    c.Size = 7;
    m_stampa.ScriviTesto(QStringLiteral("n° "), Sinistra, y, 0);
    c.Size = 11;
    m_stampa.ScriviTesto(TestiFattura::TestoNumero(doc, m_azienda, nTipoNumero), Sinistra, y, 0);
    c.Size = 7;
    m_stampa.ScriviTesto(Blank, Sinistra, y, 0);
    m_stampa.ScriviTesto(QStringLiteral("del "), Sinistra, y, 0);
    c.Size = 11;
    // An invalid date gives an empty text in Qt, so the line then ends after "del".
    m_stampa.ScriviTesto(doc.dDataDocumento.toString(QStringLiteral("dd/MM/yyyy")), Sinistra, y, 0);
    c.Bold = false;
    c.Size = m_d.dimensioneCodici;
    m_stampa.ScriviTesto(TestiFattura::TestoCodiceCliente(doc.nCodRubrica, cl.cPartitaIva), Destra, m_d.yCodice, 195);
    m_stampa.ScriviTesto(TestiFattura::TestoCodiceFiscale(cl.cCodiceFiscale), Destra, m_d.yCodiceFiscale, 195);
    c.Size = 11;
    if (m_d.celleVuote)
        Celle(QString());
}

// Builds the footer band, whose y values count from the top of the band and not of the page. The
// amounts are placeholders because the template is defined before any value is known. The VAT box
// is placed for issued documents alone, which matches Azzera and ValoriIva, where its placeholders
// are handled under the same condition.
void LayoutFattura::Piede(const QString &cSuffissoIva)
{
    CarattereStampa &c = m_stampa.Carattere();
    m_stampa.IniziaPiede();
    if (m_d.ritenute) {
        c.Size = m_d.dimensioneRigaPiede;
        c.Bold = false;
        m_stampa.ScriviTesto(Blank, Spazio, 0, 0, true);
        c.Size = 9;
        m_stampa.ScriviTesto(QStringLiteral("Totali Euro"), Sinistra, 0, 100);
        m_stampa.ScriviTesto(QStringLiteral("(.TOTALE1.)"), Destra, 0, 153);
        m_stampa.ScriviTesto(QStringLiteral("(.TOTALE2.)"), Destra, 0, 178);
        m_stampa.RigaSuccessiva();
        m_stampa.Riquadro(130, 4, 155, 9, 1, 0, 1, 0, 1, 0);
        m_stampa.Riquadro(155, 4, 180, 9, 1, 0, 1, 0, 1, 0);
        m_stampa.RigaSuccessiva();
        if (m_d.rigaDopoTotaliColonne) {
            c.Size = 9;
            c.Bold = true;
            m_stampa.RigaSuccessiva();
        }
        if (m_lEmessa)
            RiepilogoIva(m_d.dyIva);
        TotaliRitenute();
        m_stampa.RigaSuccessiva();
    } else {
        c.Size = 11;
        c.Bold = true;
        m_stampa.Riquadro(15, 3, 195, 3, 1, 0, 1, 0, 1, 0);
        m_stampa.RigaSuccessiva();
        if (m_lEmessa)
            RiepilogoIva(m_d.dyIva);
        TotaliSemplici(cSuffissoIva);
    }
    TestiPiede();
    m_stampa.RigaSuccessiva();
    m_stampa.FinePiede();
}

// The VAT summary box (issued documents): six rows and their totals.
void LayoutFattura::RiepilogoIva(double dy)
{
    CarattereStampa &c = m_stampa.Carattere();
    c.Size = 8;
    c.Bold = true;
    // All heights move together by dy: with 0 the box runs from 7 to 35 and its totals stand at
    // 36, with 8 it runs from 15 to 43 and they stand at 44.
    m_stampa.Riquadro(15, 7 + dy, 95, 35 + dy, 1, 0, 1, 0, 1, 0);
    m_stampa.ScriviTesto(QStringLiteral("Sigla IVA"), Sinistra, 7 + dy, 17);
    m_stampa.ScriviTesto(QStringLiteral("Imponibile"), Destra, 7 + dy, 59);
    m_stampa.ScriviTesto(QStringLiteral("Imposta"), Destra, 7 + dy, 92);
    m_stampa.Riquadro(15, 11 + dy, 95, 11 + dy, 0, 0, 1, 0, 1, 0);
    c.Bold = false;
    // This blank sets the height of the first row. The rows below pass y 0 and move down through
    // the line end of their last text, so the three texts of a row must stay in this order.
    m_stampa.ScriviTesto(Blank, Sinistra, 12 + dy, 5);
    for (int n = 0; n < 6; ++n) {
        m_stampa.ScriviTesto(Sigla(n), Centrato, 0, 21);
        m_stampa.ScriviTesto(Imponibile(n), Destra, 0, 59);
        m_stampa.ScriviTesto(Imposta(n), Destra, 0, 92, true);
    }
    c.Bold = true;
    m_stampa.ScriviTesto(QStringLiteral("Totali"), Sinistra, 36 + dy, 17);
    m_stampa.ScriviTesto(QStringLiteral("(.TOTALEIMPONIBILE.)"), Destra, 0, 59);
    m_stampa.ScriviTesto(QStringLiteral("(.TOTALEIMPOSTA.)"), Destra, 0, 92, true);
}

void LayoutFattura::TotaliSemplici(const QString &cSuffissoIva)
{
    CarattereStampa &c = m_stampa.Carattere();
    c.Size = 11;
    c.Bold = true;
    // The placeholder is held by reference to the constant list, which outlives the array; the
    // label is a copy because one of them is composed on the spot.
    const struct
    {
        QString etichetta;
        const QString &segnaposto;
        double y;
    } righe[] = {{QStringLiteral("Totale imponibile"), SegnapostiSemplici[0], 7},
                 {QStringLiteral("Totale Iva") + cSuffissoIva, SegnapostiSemplici[1], 12},
                 {QStringLiteral("Totale documento"), SegnapostiSemplici[2], 17},
                 {QStringLiteral("Sconto Cassa"), SegnapostiSemplici[3], 22}};
    for (const auto &r : righe) {
        m_stampa.ScriviTesto(r.etichetta, Sinistra, r.y, 105);
        m_stampa.ScriviTesto(r.segnaposto, Destra, 0, 180);
    }
    m_stampa.Riquadro(105, 28, 183, 28, 0, 0, 1, 0, 1, 0);
    m_stampa.ScriviTesto(QStringLiteral("Totale Netto"), Sinistra, 29, 105);
    m_stampa.ScriviTesto(SegnapostiSemplici[4], Destra, 0, 180);
    c.Bold = false;
    c.Size = 8;
}

// The totals block with contributions and withholdings; pro-formas, without
// a VAT summary, have it higher.
void LayoutFattura::TotaliRitenute()
{
    CarattereStampa &c = m_stampa.Carattere();
    c.Size = 9;
    c.Bold = true;
    const bool e = m_lEmessa;
    struct Riga
    {
        QString etichetta; // "" a rule
        bool conEtichetta;
        QString segnaposto;
        double y;
        bool importoAllaY;
    };
    // Heights for issued documents, then for pro-formas: the contributions stand 3 units higher in
    // the latter, everything from the first rule on 2 units higher. A label whose rate is zero is
    // left out, but its amount keeps its place.
    const Riga righe[] = {
        {m_ritenute.cCassa1, !m_ritenute.nAlqCassa1.isZero(), SegnapostiRitenute[2], e ? 15. : 12., true},
        {m_ritenute.cCassa2, !m_ritenute.nAlqCassa2.isZero(), SegnapostiRitenute[3], e ? 20. : 17., true},
        {QString(), false, QString(), e ? 25. : 23., false},
        {QStringLiteral("Totale Documento"), true, SegnapostiRitenute[4], e ? 27. : 25., false},
        {QStringLiteral("Ritenuta di acconto"), true, SegnapostiRitenute[5], e ? 32. : 30., false},
        {m_ritenute.cAltraRitenuta, !m_ritenute.nAlqAR.isZero(), SegnapostiRitenute[6], e ? 37. : 35., true},
        {QStringLiteral("Sconto Cassa"), true, SegnapostiRitenute[7], e ? 42. : 40., false},
        {QString(), false, QString(), e ? 47. : 45., false},
        {QStringLiteral("IMPORTO DA PAGARE"), true, SegnapostiRitenute[8], e ? 49. : 47., false},
    };
    const size_t n = std::size(righe);
    for (size_t i = 0; i < n; ++i) {
        const Riga &r = righe[i];
        // A rule is recognised by its missing placeholder, not by its empty label, since a
        // company's description may be empty too.
        if (r.segnaposto.isEmpty()) {
            m_stampa.Riquadro(100, r.y, 195, r.y, 0, 0, 1, 0, 1, 0);
        } else {
            if (r.conEtichetta)
                m_stampa.ScriviTesto(r.etichetta, Sinistra, r.y, 100);
            // With y 0 the amount stays on the line its label has opened. Where the label is not
            // written there is no such line, so the amount must carry the height itself.
            m_stampa.ScriviTesto(r.segnaposto, Destra, r.importoAllaY || !r.conEtichetta ? r.y : 0, 192);
        }
        // The last row leaves its line open; Piede ends it after this method returns.
        if (i + 1 < n)
            m_stampa.RigaSuccessiva();
    }
}

// The company footer and, for pro-formas, the notice under it: texts of the
// document's own (single) or placeholders filled for each document (batch).
void LayoutFattura::TestiPiede()
{
    CarattereStampa &c = m_stampa.Carattere();
    c.Size = 8;
    c.Bold = false;
    const double x = m_d.xPiede;
    // The template of a batch is defined once, so these texts go in as placeholders and
    // ValoriPiede fills them for each document.
    if (m_d.lotto) {
        if (m_lEmessa) {
            m_stampa.ScriviTesto(PiedeFattura, Sinistra, m_d.yPiedeEmesso, x);
        } else {
            m_stampa.ScriviTesto(PiedeFattura1, Sinistra, m_d.yPiedeProForma, x);
            c.Bold = true;
            m_stampa.ScriviTesto(PiedeFattura, CentroPagina, m_d.yAvviso, x);
            c.Bold = false;
        }
        return;
    }
    const QString piede = TestiFattura::PiedeAzienda(m_azienda);
    if (m_lEmessa) {
        m_stampa.ScriviTesto(piede, Sinistra, m_d.yPiedeEmesso, x);
    } else {
        m_stampa.ScriviTesto(piede, Sinistra, m_d.yPiedeProForma, x, true);
        m_stampa.ScriviTesto(Blank, Spazio, 0, 0, true);
        c.Bold = true;
        m_stampa.ScriviTesto(TestiFattura::AvvisoProForma, CentroPagina, 0, x);
        c.Bold = false;
    }
}

// ---- Body ----

void LayoutFattura::AvviaCorpo()
{
    CarattereStampa &c = m_stampa.Carattere();
    if (m_d.dimensioneAvvio > 0) {
        c.Size = m_d.dimensioneAvvio;
        c.Bold = false;
    }
    m_stampa.OpzioneAvvio(true);
    m_stampa.InizioCorpo(m_d.inizioCorpo);
    // Counted from zero again for each run, so the same object can start another job.
    m_avanzamento = 0;
}

// A cell in every column, by number: the first with cPrima, the others empty.
void LayoutFattura::Celle(const QString &cPrima)
{
    for (int n = 1; n <= int(m_d.colonne.size()); ++n)
        m_stampa.ScriviCella(n, n == 1 ? cPrima : QString(), false);
}

void LayoutFattura::Corpo(const DocumentoStampa &doc, const QString &cTitolo, qint16 nTipoNumero)
{
    CarattereStampa &c = m_stampa.Carattere();
    // Blanks first, values later: a page that closes before the totals are set shows none. In a
    // batch the company footer is put back at once, because Azzera has blanked it too and it
    // belongs on every page of the document.
    Azzera();
    if (m_d.lotto) {
        ValoriPiede();
        Intestazione(doc, cTitolo, nTipoNumero);
    }
    m_stampa.ScriviTesto(Blank, Sinistra, m_d.yPrimoTesto, 0, m_d.primoTestoACapo);
    if (m_d.dimensionePrimaRiga > 0)
        c.Size = m_d.dimensionePrimaRiga;
    // Where this line is left open, the RigaSuccessiva that Riga issues before its text closes it.
    // The plain batch does both, which leaves an empty line before the first charge.
    if (m_d.primaRigaChiusa) {
        Celle(m_azienda.cPrimaRigaInFattura);
        m_stampa.RigaSuccessiva();
    } else {
        m_stampa.ScriviCella(1, m_azienda.cPrimaRigaInFattura, false);
    }
    // Taken after the heading and the first text, so that only a page change caused by the lines
    // repeats the heading.
    int pagina = m_stampa.PaginaCorrente();

    const size_t n = doc.righe.size();
    for (size_t i = 0; i < n; ++i) {
        Riga(doc.righe[i]);
        if (m_d.avanzamentoPerRiga)
            m_stampa.ImpostaAvanzamento(++m_avanzamento);
        if (m_d.lotto && m_stampa.PaginaCorrente() != pagina) {
            // A new page: the heading again, then back to the line the body had reached.
            pagina = m_stampa.PaginaCorrente();
            // Must be read before the heading is written, because the heading moves the current
            // position to the top of the page.
            const double y = m_stampa.RigaCorrente();
            Intestazione(doc, cTitolo, nTipoNumero);
            m_stampa.ScriviTesto(Blank, Sinistra, y, 0);
            if (m_d.rigaDopoIntestazione)
                m_stampa.RigaSuccessiva();
        }
        // A single document blanks the footer after every line but the last,
        // so that a page that the next line closes shows no figures.
        if (!m_d.lotto && i + 1 < n)
            Azzera();
    }

    // A document without lines differs by layout: the plain one prints its notes but leaves the
    // totals blank, the contributions one prints neither, the batches print both.
    const bool valori = n > 0 || m_d.valoriSenzaRighe;
    // The switches give three orders: totals, VAT, notes in the plain layout; notes, totals, VAT
    // in the contributions layout and the plain batch; totals, notes, VAT in the professional
    // batch. Values set after the notes are missing from a page that the notes have closed.
    if (valori && m_d.totaliPrimaDelleNote)
        ValoriTotali(doc);
    if (valori && m_d.ivaPrimaDelleNote)
        ValoriIva(doc);
    if (n > 0 || m_d.noteSenzaRighe)
        Note(doc);
    if (valori && !m_d.totaliPrimaDelleNote)
        ValoriTotali(doc);
    if (valori && !m_d.ivaPrimaDelleNote)
        ValoriIva(doc);
    if (m_d.lotto)
        ValoriPiede();
    if (m_d.fineDocumento)
        m_stampa.FineDocumento();
    if (m_d.avanzamentoPerDocumento && !m_d.lotto)
        m_stampa.ImpostaAvanzamento(++m_avanzamento);
}

void LayoutFattura::Riga(const RigaStampa &riga)
{
    CarattereStampa &c = m_stampa.Carattere();
    c.Size = m_d.dimensioneRighe;
    c.Bold = false;
    if (m_d.rigaVuotaPrima)
        m_stampa.RigaSuccessiva();
    m_stampa.ScriviCella(1, TestiFattura::TestoRiga(riga), false);
    // A line with a zero amount is printed as text alone, without rate. The test looks at the
    // amount only, so a charge with rate zero still shows its rate.
    const bool zero = riga.nImporto.isZero();
    if (m_d.colonnaImporto) {
        m_stampa.ScriviCella(m_d.colonnaImporto, zero ? QString() : Formato(riga.nImporto), false);
        m_stampa.ScriviCella(m_d.colonnaAliquota, zero ? QString() : Formato(riga.nAliquotaIva), false);
        if (m_d.colonnaVuota)
            m_stampa.ScriviCella(m_d.colonnaVuota, QString(), false);
    } else {
        // Charges of type 1 end at 153, under "Altri addebiti"; any other type ends at 178, in the
        // fees column.
        m_stampa.ScriviTesto(zero ? QString() : Formato(riga.nImporto), Destra, 0, riga.nTipoAddebito == 1 ? 153 : 178);
        m_stampa.ScriviTesto(zero ? QString() : TestiFattura::TestoSemplice(riga.nAliquotaIva), Destra, 0, 193);
    }
    m_stampa.RigaSuccessiva();
}

void LayoutFattura::Note(const DocumentoStampa &doc)
{
    // A note that exists but is empty passes this test and still prints the separating line.
    if (!doc.cliente || !doc.cliente->lInserisciNote || !doc.cNote)
        return;
    CarattereStampa &c = m_stampa.Carattere();
    c.Size = 10;
    m_stampa.ScriviTesto(Blank, Sinistra, 0, 0, true);
    m_stampa.ScriviTesto(QString(43, QLatin1Char('_')), Sinistra, 0, 18, true);
    m_stampa.ScriviTesto(Blank, Sinistra, 0, 0, true);
    for (const D::Colonna &col : m_d.colonne)
        if (col.n != 1)
            m_stampa.ScriviCella(col.n, QString(), false);
    m_stampa.ScriviCella(1, *doc.cNote, true);
}

// ---- Placeholders ----

void LayoutFattura::Azzera()
{
    // Covers just the placeholders that this layout's template contains: the VAT box for issued
    // documents, one of the two lists of totals, and the footer texts in a batch.
    if (m_lEmessa) {
        for (int n = 0; n < 6; ++n) {
            m_stampa.SostituisciSegnaposto(Sigla(n), QString());
            m_stampa.SostituisciSegnaposto(Imponibile(n), QString());
            m_stampa.SostituisciSegnaposto(Imposta(n), QString());
        }
        m_stampa.SostituisciSegnaposto(QStringLiteral("(.TOTALEIMPONIBILE.)"), QString());
        m_stampa.SostituisciSegnaposto(QStringLiteral("(.TOTALEIMPOSTA.)"), QString());
    }
    for (const QString &s : m_d.ritenute ? SegnapostiRitenute : SegnapostiSemplici)
        m_stampa.SostituisciSegnaposto(s, QString());
    if (m_d.lotto) {
        if (!m_lEmessa)
            m_stampa.SostituisciSegnaposto(PiedeFattura1, QString());
        m_stampa.SostituisciSegnaposto(PiedeFattura, QString());
    }
}

// The batch's footer texts, given for each document.
void LayoutFattura::ValoriPiede()
{
    const QString piede = TestiFattura::PiedeAzienda(m_azienda);
    if (m_lEmessa) {
        // The professional batch keeps the line break that would separate the footer from a
        // notice, although an issued document has none.
        m_stampa.SostituisciSegnaposto(PiedeFattura, m_d.piedeConAvviso ? piede + ACapo : piede);
    } else {
        m_stampa.SostituisciSegnaposto(PiedeFattura1, piede);
        m_stampa.SostituisciSegnaposto(PiedeFattura, TestiFattura::AvvisoProForma);
    }
}

void LayoutFattura::ValoriTotali(const DocumentoStampa &doc)
{
    auto metti = [this](const QString &s, Currency v) { m_stampa.SostituisciSegnaposto(s, Formato(v)); };
    if (!m_d.ritenute) {
        // The document total is rebuilt from the stored net amount: with taxable 100, VAT 22, cash
        // discount 5 and stored amount 117, the block shows 100,00, 22,00, 122,00, 5,00 and
        // 117,00.
        metti(SegnapostiSemplici[0], doc.nImponibile + doc.nTotaleAltriAddebiti);
        metti(SegnapostiSemplici[1], doc.nIva);
        metti(SegnapostiSemplici[2], doc.nImporto + doc.nImportoScontoCassa);
        metti(SegnapostiSemplici[3], doc.nImportoScontoCassa);
        metti(SegnapostiSemplici[4], doc.nImporto);
        return;
    }
    // Computed from the parts and not from the stored nImporto. With taxable 1040, of which 40 is
    // contribution, VAT 228,80, other charges 10 and withholding 200, the fees column shows
    // 1.000,00, the document total 1.278,80 and the amount to pay 1.078,80.
    const Currency complessivo = doc.nImponibile + doc.nIva + doc.nTotaleAltriAddebiti;
    metti(SegnapostiRitenute[0], doc.nTotaleAltriAddebiti);
    metti(SegnapostiRitenute[1], doc.nImponibile - doc.nCassa1 - doc.nCassa2);
    // Zero contributions and a zero second withholding are not set and stay blank from Azzera,
    // whereas the first withholding and the cash discount print 0,00.
    if (!doc.nCassa1.isZero())
        metti(SegnapostiRitenute[2], doc.nCassa1);
    if (!doc.nCassa2.isZero())
        metti(SegnapostiRitenute[3], doc.nCassa2);
    metti(SegnapostiRitenute[4], complessivo);
    metti(SegnapostiRitenute[5], doc.nRitenutaAcconto);
    if (!doc.nAltraRitenuta.isZero())
        metti(SegnapostiRitenute[6], doc.nAltraRitenuta);
    metti(SegnapostiRitenute[7], doc.nImportoScontoCassa);
    metti(SegnapostiRitenute[8], complessivo - doc.nRitenutaAcconto - doc.nAltraRitenuta - doc.nImportoScontoCassa);
}

// The VAT summary of an issued document: its first six codes, summed; when
// they sum to nothing, the document's own taxable amount and VAT.
void LayoutFattura::ValoriIva(const DocumentoStampa &doc)
{
    if (!m_lEmessa)
        return;
    Currency imponibile, imposta;
    int n = 0;
    for (; n < 6 && size_t(n) < doc.iva.size(); ++n) {
        const StampaDocumenti::RigaIvaStampa &r = doc.iva[size_t(n)];
        m_stampa.SostituisciSegnaposto(Sigla(n), r.cSiglaIva.trimmed());
        m_stampa.SostituisciSegnaposto(Imponibile(n), Formato(r.nImponibile));
        m_stampa.SostituisciSegnaposto(Imposta(n), Formato(r.nImposta));
        imponibile += r.nImponibile;
        imposta += r.nImposta;
    }
    // Continues from the row where the first loop stopped, so that the unused rows print as blanks
    // and not as placeholder names.
    for (; n < 6; ++n) {
        m_stampa.SostituisciSegnaposto(Sigla(n), QString());
        m_stampa.SostituisciSegnaposto(Imponibile(n), QString());
        m_stampa.SostituisciSegnaposto(Imposta(n), QString());
    }
    // Without any VAT row, a document with taxable 100, other charges 10 and VAT 22 shows 110,00
    // and 22,00. A summary of exempt rows, with taxable 500 and no tax, is not zero and keeps its
    // own sums.
    if ((imponibile + imposta).isZero()) {
        imponibile = doc.nImponibile + doc.nTotaleAltriAddebiti;
        imposta = doc.nIva;
    }
    m_stampa.SostituisciSegnaposto(QStringLiteral("(.TOTALEIMPONIBILE.)"), Formato(imponibile));
    m_stampa.SostituisciSegnaposto(QStringLiteral("(.TOTALEIMPOSTA.)"), Formato(imposta));
}
