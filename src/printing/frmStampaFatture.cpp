/*
 * Prints a batch of invoices, pro-formas or credit notes, the kind being decided by the flags
 * lEmessa and lNC. FissaTipo turns the flags into m_tipo, and from then on titles, numbering list,
 * archive queries and messages depend on that value. A cleared card proposes a year and its range
 * of numbers; the check of the whole card looks for documents in the year, and the confirmation
 * selects them and passes their ids as one lot to the printing function. That function is shared
 * by the windows of this class and can be replaced through ImpostaStampaLotto.
 */
#include "printing/frmStampaFatture.h"

#include "common/Currency.h"
#include "common/tqComandi.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqSistema.h"
#include "database/ServiziAzienda.h"
#include "database/mDittaInLinea.h"
#include "framework/DefinizioneDato.h"
#include "framework/tqExplorerBar.h"
#include "printing/CampiStampa.h"
#include "printing/TestiFattura.h"
#include "shell/RegistroFinestre.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace tg = tqGestioneTabelle;
namespace sel = SelezioneStampaFatture;

namespace {

const QString Didascalia = QStringLiteral("Stampa Fatture");

// The window's size in twips.
constexpr int Larghezza = 10800;
constexpr int Altezza = 6600;

// Positions in the card's data, from 0 to 7, so NumeroDati is 8. ImpostaEmessa also uses some of
// them to pick the fields it empties.
enum : quint8 {
    DatoAnno = 0,
    DatoAlfabetico,
    DatoNumerico,
    DatoDal,
    DatoAl,
    DatoCopie,
    DatoGruppo,
    DatoNumerazione,
    NumeroDati
};

// Leaving the year or the group runs its check, as Enter does.
const DefinizioneDato Definizioni[] = {
    {.n = DatoAnno,
     .controllo = "txtAnno",
     .etichetta = "Anno Fatture",
     .tipoInput = cDato::InputCifre,
     .lunghezza = 4,
     .obbligatorio = true,
     .minimo = 2002,
     .controllaAllUscita = true},
    {.n = DatoAlfabetico, .controllo = "optAlfabetico", .etichetta = "Ordine alfabetico"},
    {.n = DatoNumerico, .controllo = "optNumFattura", .etichetta = "Ordine per numero fattura"},
    {.n = DatoDal,
     .controllo = "txtDal",
     .etichetta = "Fattura iniziale",
     .tipoInput = cDato::InputCifre,
     .lunghezza = 9},
    {.n = DatoAl, .controllo = "txtAl", .etichetta = "Fattura finale", .tipoInput = cDato::InputCifre, .lunghezza = 9},
    {.n = DatoCopie,
     .controllo = "txtCopie",
     .etichetta = "Numero Copie",
     .tipoInput = cDato::InputDecimale,
     .lunghezza = 2,
     .decimali = 0,
     .obbligatorio = true,
     .minimo = 1},
    {.n = DatoGruppo, .controllo = "txtGruppo", .controllaAllUscita = true},
    {.n = DatoNumerazione, .controllo = "cmbSeleziona"},
};

// Holds the replacement for the printing function, created at first use and common to the windows
// of this class. While it is empty, SchedaConferma calls StampaFatture::StampaLotto.
frmStampaFatture::StampaLotto &stampaLotto()
{
    static frmStampaFatture::StampaLotto s;
    return s;
}

// A number typed in a digits-only box; none when empty.
std::optional<qint64> numero(const QLineEdit *casella)
{
    const QString testo = casella->text().trimmed();
    // A blank box must stay different from a typed 0: the first gives no limit value, the second
    // gives the number 0.
    if (testo.isEmpty())
        return std::nullopt;
    return testo.toLongLong();
}

} // namespace

frmStampaFatture::frmStampaFatture(QWidget *parent)
    : FinestraRecord({.nome = QStringLiteral("frmStampaFatture"),
                      .didascalia = Didascalia,
                      .larghezza = Larghezza,
                      .altezza = Altezza,
                      .numeroDati = NumeroDati,
                      .elenco = false},
                     parent)
{
    auto *scheda = new QGroupBox(this);
    corInput0 = scheda;
    corInput0->setObjectName(QStringLiteral("corInput0"));
    corInput0->setWindowTitle(Didascalia);
    auto *g = new QGridLayout(corInput0);
    // The boxes are created as children of corInput0, so this must not be called before the card
    // exists.
    const auto casella = [this](const char *nome) {
        auto *t = new QLineEdit(corInput0);
        t->setObjectName(QString::fromLatin1(nome));
        return t;
    };
    txtAnno = casella("txtAnno");
    txtDal = casella("txtDal");
    txtAl = casella("txtAl");
    txtGruppo = casella("txtGruppo");
    txtCopie = casella("txtCopie");
    cmbSeleziona = new QComboBox(corInput0);
    cmbSeleziona->setObjectName(QStringLiteral("cmbSeleziona"));
    etcNumeri = new QLabel(corInput0);
    etcNumeri->setObjectName(QStringLiteral("etcNumeri"));
    etcNumeri->setTextFormat(Qt::PlainText);
    optNumFattura = new QRadioButton(QStringLiteral("Numerica"), corInput0);
    optNumFattura->setObjectName(QStringLiteral("optNumFattura"));
    optAlfabetico = new QRadioButton(QStringLiteral("Alfabetica"), corInput0);
    optAlfabetico->setObjectName(QStringLiteral("optAlfabetico"));
    Line1 = new QFrame(corInput0);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setFrameShape(QFrame::HLine);
    Line1->setFrameShadow(QFrame::Sunken);

    // Created without text because the wording depends on the kind of document; FissaTipo writes
    // it.
    g->addWidget(Etichetta(corInput0, 0), 0, 0);
    g->addWidget(txtAnno, 0, 1);
    g->addWidget(Etichetta(corInput0, 3, QStringLiteral("Filtro Fatture")), 1, 0);
    g->addWidget(cmbSeleziona, 1, 1, 1, 4);
    g->addWidget(Etichetta(corInput0, 44, QStringLiteral("dal n.")), 2, 0);
    g->addWidget(txtDal, 2, 1);
    g->addWidget(Etichetta(corInput0, 43, QStringLiteral("al n.")), 2, 2);
    g->addWidget(txtAl, 2, 3);
    g->addWidget(etcNumeri, 2, 4);
    g->addWidget(Etichetta(corInput0, 47, QStringLiteral("Sequenza di Stampa:")), 3, 0);
    g->addWidget(optNumFattura, 3, 1);
    g->addWidget(optAlfabetico, 3, 2);
    g->addWidget(Line1, 4, 0, 1, 5);
    g->addWidget(Etichetta(corInput0, 2, QStringLiteral(" Opzioni avanzate ")), 5, 0, 1, 2);
    g->addWidget(Etichetta(corInput0, 87, QStringLiteral("Selezione Gruppo Clienti")), 6, 0);
    g->addWidget(txtGruppo, 6, 1);
    g->addWidget(Etichetta(corInput0, 86), 6, 2, 1, 3);
    g->addWidget(Etichetta(corInput0, 1, QStringLiteral("Copie da stampare")), 7, 0);
    g->addWidget(txtCopie, 7, 1);
    g->setColumnStretch(4, 1);
    g->setRowStretch(8, 1);

    // The textChanged signal fires for text set by code as well as typed, so the notice also
    // follows the range that SchedaAzzera fills in.
    connect(txtAnno, &QLineEdit::textChanged, this, &frmStampaFatture::AvvisoIntervallo);
    connect(txtDal, &QLineEdit::textChanged, this, &frmStampaFatture::AvvisoIntervallo);
    connect(txtAl, &QLineEdit::textChanged, this, &frmStampaFatture::AvvisoIntervallo);

    CreaFrame();
}

frmStampaFatture::~frmStampaFatture() = default;

frmStampaFatture::StampaLotto frmStampaFatture::ImpostaStampaLotto(StampaLotto stampa)
{
    // The former function is moved out and returned, so a caller can put it back later. Passing an
    // empty one restores the normal printing.
    StampaLotto precedente = std::move(stampaLotto());
    stampaLotto() = std::move(stampa);
    return precedente;
}

// ---- Kind of document -----------------------------------------------------------------

void frmStampaFatture::ImpostaEmessa(bool lEmessa)
{
    m_lEmessa = lEmessa;
    // Until InizializzaInput has fixed the kind, storing the flag is enough, because FissaTipo
    // will read it then.
    if (!m_tipoFissato)
        return;
    // The comparison is between the kinds that result and not between the raw flags, so a change
    // that leads to the same kind does not clear the card.
    const sel::TipoDocumenti nuovo = sel::Tipo(m_lEmessa, m_lNC);
    if (nuovo.lEmessa == m_tipo.lEmessa && nuovo.lNC == m_tipo.lNC)
        return;
    // A window already started for another kind: fixed again, the card cleared.
    tqSistema::SenzaEccezioni([this] {
        // Comes before the card is cleared, since SchedaAzzera queries the archive with m_tipo and
        // would otherwise propose the year of the old kind.
        FissaTipo();
        if (!Frame() || !Frame()->Inizializzato())
            return;
        DatiScheda &aDati = Frame()->aDatis();
        // Emptied first because SchedaAzzera writes the year and the range just when the archive
        // has them; without this, the numbers of the old kind could remain for a new kind that has
        // no documents.
        for (quint8 k : {DatoAnno, DatoDal, DatoAl, DatoGruppo})
            (void)aDati[k].Valore(QString());
        etcLabel[86]->clear();
        QString cIntestazione;
        SchedaAzzera(aDati, cIntestazione);
        // The values just written come from the program, so the marks of a change are taken off
        // them.
        for (int k = 0; k < aDati.Conteggio(); ++k)
            aDati[k].Modificato(false);
    });
}

void frmStampaFatture::ImpostaNC(bool lNC)
{
    m_lNC = lNC;
    // Goes through the other setter with its flag unchanged, so that both flags share one path for
    // recomputing the kind and clearing the card.
    ImpostaEmessa(m_lEmessa);
}

void frmStampaFatture::FissaTipo()
{
    // From here the window works with this computed kind; a later change of the flags reaches it
    // through another call of this method.
    m_tipo = sel::Tipo(m_lEmessa, m_lNC);
    m_tipoFissato = true;
    const QString titolo =
        m_tipo.NoteCredito() ? QStringLiteral("Stampa Note di Credito") : Didascalia + m_tipo.cSuffissoTitolo;
    setWindowTitle(titolo);
    corInput0->setWindowTitle(titolo);
    // The frame's own title is touched just when the frame is ready and shows the input card.
    if (Frame() && Frame()->Inizializzato() && Frame()->Visualizza() == tqFrame::Vista::SchedaInput)
        Frame()->EtichettaTitolo()->setText(titolo);

    if (m_tipo.NoteCredito())
        etcLabel[0]->setText(QStringLiteral("Note di Credito anno"));
    else if (m_tipo.lEmessa)
        etcLabel[0]->setText(QStringLiteral("Fatture anno"));
    else
        etcLabel[0]->setText(QStringLiteral("Fatture pro-forma anno"));

    // Emptied first because this method can run more than once, and the rows would otherwise be
    // added twice.
    cmbSeleziona->clear();
    if (m_tipo.ConNumerazioni())
        cmbSeleziona->addItems(sel::RigheNumerazione());
    // Label and list are shown or hidden together, so a kind without numberings leaves no lone
    // caption.
    etcLabel[3]->setVisible(m_tipo.ConNumerazioni());
    cmbSeleziona->setVisible(m_tipo.ConNumerazioni());
}

int frmStampaFatture::RigaNumerazione() const
{
    // An empty list has a current index of -1; kinds without numberings get 0 in its place, which
    // is what the archive queries then receive.
    return m_tipo.ConNumerazioni() ? cmbSeleziona->currentIndex() : 0;
}

// ---- Frame events ------------------------------------------------------------------

void frmStampaFatture::InizializzaInput(DatiScheda &aDati)
{
    // The kind is fixed before the definitions are applied, so the numbering list already has its
    // rows and the labels their text.
    FissaTipo();

    ApplicaDefinizioni(aDati, this, Definizioni);
    CampiStampa::ImpostaGruppo(aDati[DatoGruppo], txtGruppo, etcLabel[86]);
}

void frmStampaFatture::MenuComando(qint32 &nTipo, QString &cComando, quint8 &, bool &AnnullaComando)
{
    if (nTipo != tqFrame::Comando::Menu)
        return;
    if (cComando == QLatin1String("ElencoFatture")) {
        // The window goes first, then the list of the same kind opens.
        AnnullaComando = true;
        // The command is chosen before the window closes, and no member is read after close().
        const QString elenco = m_lEmessa ? QStringLiteral("ElencoFatture") : QStringLiteral("ElencoFattureProForma");
        close();
        tqComandi::EseguiComando(elenco);
    } else if (cComando == QLatin1String("IndirizziPostali")) {
        // The postal addresses work on the same kind; the frame closes this
        // window and hands the command on.
        QWidget *indirizzi =
            RegistroFinestre::Istanza(QStringLiteral("frmIndirizziPostali"), ServiziAzienda::Principale().Finestra());
        // The flag is set by property name, which spares this code the other window's header. The
        // name must match its Q_PROPERTY exactly, since Qt would otherwise just attach a dynamic
        // property and the setter would not run.
        indirizzi->setProperty("lEmessa", m_lEmessa);
    }
}

void frmStampaFatture::SchedaAzzera(DatiScheda &aDati, QString &)
{
    aDati[DatoAlfabetico].Valore(true);
    aDati[DatoCopie].Valore(QStringLiteral("1"));
    // Reset before the queries below, because RigaNumerazione passes the chosen row to both of
    // them.
    if (m_tipo.ConNumerazioni())
        cmbSeleziona->setCurrentIndex(0);

    sel::Archivio archivio(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda));
    if (const std::optional<int> anno = archivio.AnnoRecente(m_tipo, RigaNumerazione()))
        aDati[DatoAnno].Valore(QString::number(*anno));
    // Read back from the field, so that a year already there still gets its range when the archive
    // proposes none.
    const QString anno = txtAnno->text().trimmed();
    if (anno.isEmpty())
        return;
    // The proposal covers the whole year: if its numbers run from 1 to 320, the fields receive "1"
    // and "320". With no documents in that year they keep their content.
    if (const auto intervallo = archivio.IntervalloAnno(m_tipo, anno.toInt(), RigaNumerazione())) {
        aDati[DatoDal].Valore(QString::number(intervallo->nPrimo));
        aDati[DatoAl].Valore(QString::number(intervallo->nUltimo));
    }
}

void frmStampaFatture::SchedaModificata(DatiScheda &, bool &lModificata)
{
    // The card is never a record to save.
    lModificata = false;
}

void frmStampaFatture::SchedaValidate(DatiScheda &, bool &Annulla, quint8 nControllo)
{
    // Checks of a single control are left alone here; the tests below concern the card as a whole.
    if (nControllo != tqFrame::TuttaLaScheda)
        return;
    // The comparison relies on the electronic-only rows standing together at the end of the list,
    // so a printable row added after them would be refused too.
    if (RigaNumerazione() >= sel::PrimaRigaSoloElettronica) {
        tqSistema::Messaggio(QStringLiteral("Questo documento può essere stampato solo da Fattura Elettronica!"),
                             tqSistema::vbExclamation, windowTitle());
        Annulla = true;
        return;
    }
    const QString anno = txtAnno->text().trimmed();
    sel::Archivio archivio(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda));
    // Looks at kind, year and numbering but not at range or group; a choice narrowed down to
    // nothing is reported by SchedaConferma.
    if (archivio.DocumentiAnno(m_tipo, anno.toInt(), RigaNumerazione()) > 0)
        return;
    const QString testo = m_tipo.NoteCredito() ? QStringLiteral("Non esistono Note di Credito per l'anno ") + anno
                                               : QStringLiteral("Non esistono Fatture") + m_tipo.cSuffissoTitolo +
                                                     QStringLiteral(" per l'anno ") + anno;
    tqSistema::Messaggio(testo, tqSistema::vbExclamation, windowTitle());
    txtAnno->setFocus(Qt::OtherFocusReason);
    Annulla = true;
}

void frmStampaFatture::SchedaConferma(DatiScheda &, qint32 &, bool &)
{
    sel::Archivio archivio(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda));
    // The ids are copied to the lot in the order of this result, so the order chosen on the card
    // is settled by the selection and not rearranged afterwards.
    const std::vector<sel::DocumentoLotto> documenti = archivio.Selezione(m_tipo, Parametri());
    if (documenti.empty()) {
        const QString testo = m_tipo.NoteCredito() ? QStringLiteral("Nessuna Nota di Credito da stampare!")
                                                   : QStringLiteral("Nessuna Fattura") + m_tipo.cSuffissoTitolo +
                                                         QStringLiteral(" da stampare!");
        tqSistema::Messaggio(testo, tqSistema::vbExclamation, windowTitle());
        return;
    }
    StampaFatture::Lotto lotto;
    lotto.proprietario = this;
    lotto.lEmessa = m_tipo.lEmessa;
    lotto.lNC = m_tipo.lNC;
    lotto.nCopie = Copie();
    bool conRitenute = false;
    for (const sel::DocumentoLotto &d : documenti) {
        lotto.documenti.push_back(d.nId);
        // One document is enough: with false, true, false the result is true, and it counts for
        // the whole lot.
        conRitenute = conRitenute || d.lConRitenute;
    }
    // One layout for the whole run: the company's rates, or a document's own amounts.
    lotto.lProfessionale = TestiFattura::LottoProfessionale(
        mDittaInLinea::AliquotaCassa1(), mDittaInLinea::AliquotaCassa2(), mDittaInLinea::AliquotaRitenuta(),
        mDittaInLinea::AliquotaAltraRitenuta(), conRitenute);
    // A replacement receives the complete lot and the normal printing is then not called.
    if (stampaLotto())
        stampaLotto()(lotto);
    else
        StampaFatture::StampaLotto(lotto);
}

sel::Parametri frmStampaFatture::Parametri() const
{
    sel::Parametri p;
    p.nAnno = txtAnno->text().trimmed().toInt();
    p.nRigaNumerazione = RigaNumerazione();
    // The two ends are passed on as typed, without being swapped or compared here.
    p.nDal = numero(txtDal);
    p.nAl = numero(txtAl);
    p.cGruppo = txtGruppo->text().trimmed();
    p.lAlfabetico = optAlfabetico->isChecked();
    return p;
}

int frmStampaFatture::Copie() const
{
    const std::optional<Currency> copie = Currency::daTesto(txtCopie->text());
    // Text that cannot be read as a number counts as one copy.
    return copie ? int(copie->parteIntera()) : 1;
}

// ---- Control events -----------------------------------------------------------------

void frmStampaFatture::AvvisoIntervallo()
{
    // Cleared at each change, so the notice disappears as soon as the range is put right.
    etcNumeri->clear();
    const std::optional<qint64> dal = numero(txtDal);
    const std::optional<qint64> al = numero(txtAl);
    // From 20 to 5 brings up the notice; from 5 to 5 is a valid range of one number, and a blank
    // end gives nothing to compare. The notice informs and does not block the confirmation.
    if (!dal || !al || *dal <= *al)
        return;
    etcNumeri->setText(m_tipo.NoteCredito() ? QStringLiteral("(Intervallo Note di Cred. non valido)")
                                            : QStringLiteral("(Intervallo Fatture non valido)"));
}
