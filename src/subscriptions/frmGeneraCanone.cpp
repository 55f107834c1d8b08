/*
 * Lets the user pick a month and a year, shows the count and total of each month of that year, and
 * starts the generation of the charges. The choice lives in the two text fields: Mese and Anno
 * read them again at each use, so ImpostaMese and ImpostaAnno normalise a field before
 * CalcolaProspetto reads it. Leaving a field and clicking a month label both end in
 * CalcolaProspetto, which redraws the table and the warning. Confirming the card hands month and
 * year to GenerazioneAddebiti, which puts its questions through callbacks set up in
 * SchedaConferma.
 */
#include "subscriptions/frmGeneraCanone.h"

#include "common/DateItaliane.h"
#include "common/Orologio.h"
#include "common/Twip.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqSistema.h"
#include "database/mDittaInLinea.h"
#include "framework/DefinizioneDato.h"
#include "framework/tqExplorerBar.h"
#include "subscriptions/GenerazioneAddebiti.h"
#include "subscriptions/LetturaProspettoAddebiti.h"
#include "subscriptions/frmControlloClienti.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace tg = tqGestioneTabelle;

namespace {

const QString Acapo = QStringLiteral("\r\n");

// The window's size in twips.
constexpr int Larghezza = 9600;
constexpr int Altezza = 6900;

// Descriptors.
enum : quint8 { DatoAnno = 0, DatoMese, NumeroDati };

// Leaving either field checks it, normalises it and recomputes the overview.
const DefinizioneDato Definizioni[] = {
    {.n = DatoAnno,
     .controllo = "txtAnno",
     .etichetta = "Anno",
     .tipoInput = cDato::InputCifre,
     .lunghezza = 4,
     .minimo = 2004,
     .controllaAllUscita = true},
    {.n = DatoMese,
     .controllo = "txtMese",
     .etichetta = "Mese",
     .tipoInput = cDato::InputCifre,
     .lunghezza = 2,
     .massimo = 12,
     .controllaAllUscita = true},
};

// The month whose labels a click selects.
const char *const ProprietaMese = "meseProspetto";

// Changes the text colour on a copy of the label's own palette, so its other colours stay as they
// are.
void colora(QLabel *etichetta, const QColor &colore)
{
    QPalette p = etichetta->palette();
    p.setColor(QPalette::WindowText, colore);
    etichetta->setPalette(p);
}

// The object name is the prefix plus the month, so "etcMesi" and 7 give "etcMesi7". The dynamic
// property is what eventFilter looks for: a label without it would not react to clicks.
QLabel *etichettaMese(QWidget *padre, const char *nome, int mese, Qt::Alignment allineamento)
{
    auto *l = new QLabel(padre);
    l->setObjectName(QString::fromLatin1(nome) + QString::number(mese));
    l->setAlignment(allineamento | Qt::AlignVCenter);
    l->setProperty(ProprietaMese, mese);
    l->setCursor(Qt::PointingHandCursor);
    return l;
}

} // namespace

frmGeneraCanone::frmGeneraCanone(QWidget *parent)
    : FinestraRecord({.nome = QStringLiteral("frmGeneraCanone"),
                      .didascalia = GenerazioneAddebiti::Titolo,
                      .larghezza = Larghezza,
                      .altezza = Altezza,
                      .numeroDati = NumeroDati,
                      .elenco = false},
                     parent)
{
    auto *corInput0 = new QGroupBox(this);
    corInput0->setObjectName(QStringLiteral("corInput0"));
    auto *colonna = new QVBoxLayout(corInput0);

    // First row: the month, its name, the year.
    auto *riga = new QHBoxLayout;
    txtMese = new QLineEdit(corInput0);
    txtMese->setObjectName(QStringLiteral("txtMese"));
    txtMese->setFixedWidth(Twip::Pixel(this, 500, 0).width());
    txtAnno = new QLineEdit(corInput0);
    txtAnno->setObjectName(QStringLiteral("txtAnno"));
    txtAnno->setFixedWidth(Twip::Pixel(this, 800, 0).width());
    riga->addWidget(Etichetta(corInput0, 2, QStringLiteral("Mese di riferimento")));
    riga->addWidget(txtMese);
    // The number given to Etichetta is the label's place in etcLabel: ImpostaMese writes the
    // month's name into 1, and SchedaConferma shows and hides 8. The minimum width keeps the row
    // steadier as names of different length follow each other.
    QLabel *nome = Etichetta(corInput0, 1, QStringLiteral("Mese"));
    nome->setMinimumWidth(Twip::Pixel(this, 1500, 0).width());
    riga->addWidget(nome);
    riga->addStretch();
    riga->addWidget(Etichetta(corInput0, 0, QStringLiteral("Anno")));
    riga->addWidget(txtAnno);
    colonna->addLayout(riga);

    etcMessaggio1 = new QLabel(corInput0);
    etcMessaggio1->setObjectName(QStringLiteral("etcMessaggio1"));
    etcMessaggio1->setAlignment(Qt::AlignCenter);
    QFont grassetto = etcMessaggio1->font();
    grassetto.setBold(true);
    etcMessaggio1->setFont(grassetto);
    colonna->addWidget(etcMessaggio1);

    // The table: January to June on the left, July to December on the
    // right, a wider gap between the quarters.
    auto *Shape1 = new QFrame(corInput0);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setFrameShape(QFrame::Box);
    auto *tabella = new QGridLayout(Shape1);
    tabella->setHorizontalSpacing(Twip::Pixel(this, 120, 0).width());
    // Column 3 and row 3 never receive a label; their minimum sizes are the gaps between the
    // half-years and between the quarters.
    tabella->setColumnMinimumWidth(3, Twip::Pixel(this, 600, 0).width());
    tabella->setRowMinimumHeight(3, Twip::Pixel(this, 0, 240).height());
    for (int m = 1; m <= 12; ++m) {
        // Rows 0 to 2 hold the first quarter of each half and rows 4 to 6 the second, skipping row
        // 3. May (5) gives 4, which is at least 3, so row 5; September (9) gives 8 % 6 = 2, so row
        // 2, in the right half.
        const int rigaMese = (m - 1) % 6 + ((m - 1) % 6 >= 3 ? 1 : 0);
        const int colonnaMese = m <= 6 ? 0 : 4;
        etcMesi[size_t(m)] = etichettaMese(Shape1, "etcMesi", m, Qt::AlignLeft);
        etcNumero[size_t(m)] = etichettaMese(Shape1, "etcNumero", m, Qt::AlignRight);
        etcImporto[size_t(m)] = etichettaMese(Shape1, "etcImporto", m, Qt::AlignRight);
        tabella->addWidget(etcMesi[size_t(m)], rigaMese, colonnaMese);
        tabella->addWidget(etcNumero[size_t(m)], rigaMese, colonnaMese + 1);
        tabella->addWidget(etcImporto[size_t(m)], rigaMese, colonnaMese + 2);
        // QLabel has no clicked signal, so the window watches the mouse events of all three labels
        // of the month.
        for (QLabel *l : {etcMesi[size_t(m)], etcNumero[size_t(m)], etcImporto[size_t(m)]})
            l->installEventFilter(this);
    }
    // Column 3 is left out, so extra width goes to the labels and not to the gap.
    for (int c : {0, 1, 2, 4, 5, 6})
        tabella->setColumnStretch(c, 1);
    colonna->addWidget(Shape1);

    // Under the table: the warning, then the wait label.
    etcMessaggio2 = new QLabel(corInput0);
    etcMessaggio2->setObjectName(QStringLiteral("etcMessaggio2"));
    etcMessaggio2->setAlignment(Qt::AlignCenter);
    etcMessaggio2->setWordWrap(true);
    etcMessaggio2->setFont(grassetto);
    colora(etcMessaggio2, Qt::red);
    colonna->addWidget(etcMessaggio2);
    QLabel *attesa = Etichetta(corInput0, 8, QStringLiteral("Attendere prego, elaborazione in corso..."));
    attesa->setAlignment(Qt::AlignCenter);
    attesa->hide();
    colonna->addWidget(attesa);
    colonna->addStretch();

    // Created last, because the handlers of the frame use the fields and labels built above.
    CreaFrame();
}

frmGeneraCanone::~frmGeneraCanone() = default;

QString frmGeneraCanone::NomeMese(int m)
{
    return GenerazioneAddebiti::NomeMese(m);
}

// ---- Frame events ------------------------------------------------------------------

void frmGeneraCanone::InizializzaInput(DatiScheda &aDati)
{
    ApplicaDefinizioni(aDati, this, Definizioni);
}

void frmGeneraCanone::SchedaAzzera(DatiScheda &aDati, QString &)
{
    // Read once, so that month and year come from the same day even around midnight.
    const QDate oggi = Orologio::Oggi();
    aDati[DatoAnno].Valore(QString::number(oggi.year()));
    aDati[DatoMese].Valore(QString::number(oggi.month()));
    for (int m = 1; m <= 12; ++m) {
        const QString suggerimento = QStringLiteral("Clicca qui per selezionare il Mese di ") + NomeMese(m);
        for (QLabel *l : {etcMesi[size_t(m)], etcNumero[size_t(m)], etcImporto[size_t(m)]})
            l->setToolTip(suggerimento);
    }
    // Must precede the overview: it pads the month just written, so "3" becomes "03", and shows
    // its name. The year needs no such step, as it is already written in full.
    ImpostaMese();
    CalcolaProspetto();
}

void frmGeneraCanone::SchedaModificata(DatiScheda &, bool &lModificata)
{
    // Nothing of this card is kept: leaving it never asks, nor generates.
    lModificata = false;
}

// Runs either for one field, named by its descriptor number, or for the whole card. Annulla is
// left as it came, so nothing is refused here: the fields are normalised instead.
void frmGeneraCanone::SchedaValidate(DatiScheda &, bool &, quint8 nControllo)
{
    const bool tutta = nControllo == tqFrame::TuttaLaScheda;
    if (tutta || nControllo == DatoAnno)
        ImpostaAnno();
    if (tutta || nControllo == DatoMese)
        ImpostaMese();
    // A field left: the overview follows it (the OK's generation does not).
    if (!tutta)
        CalcolaProspetto();
}

void frmGeneraCanone::SchedaConferma(DatiScheda &, qint32 &, bool &)
{
    // Cleared first, because a run that never asks about zero amounts would otherwise leave the
    // customers and answer of the previous run.
    cCliente.clear();
    lClienteSiNo = false;
    const QString &titolo = GenerazioneAddebiti::Titolo;

    // The generation receives its questions as functions, so the window decides how they are
    // asked. The lambdas capture local variables by reference or pointer use and must not outlive
    // this call.
    GenerazioneAddebiti::Interlocutore interlocutore;
    interlocutore.generazionePrecedente = [&titolo] {
        return tqSistema::Messaggio(GenerazioneAddebiti::DomandaGenerazionePrecedente,
                                    GenerazioneAddebiti::StileDomandaGenerazionePrecedente, titolo) == tqSistema::vbYes;
    };
    // The list and the answer are also kept in the public members, where they can still be read
    // after the run.
    interlocutore.clientiImportoZero = [this](const QString &clienti) {
        cCliente = clienti;
        lClienteSiNo = frmControlloClienti::Chiedi(this, cCliente);
        return lClienteSiNo;
    };
    interlocutore.numeroAddebiti = [&titolo](int n) {
        return tqSistema::Messaggio(GenerazioneAddebiti::DomandaAddebiti(n), GenerazioneAddebiti::StileDomandaAddebiti,
                                    titolo) == tqSistema::vbYes;
    };
    // The wait label, painted once before the rows are written, goes when
    // the run ends, however it ends.
    QLabel *attesa = etcLabel[8];
    // Covers every way out, including an exception thrown by Genera.
    const auto nascondi = qScopeGuard([attesa] { attesa->hide(); });
    interlocutore.inizioScrittura = [attesa] {
        attesa->show();
        attesa->repaint();
        // Lets pending layout and paint events through so that the label really appears, but holds
        // back mouse and keyboard input, which could otherwise start a second run or close the
        // window in the middle of this one.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };

    GenerazioneAddebiti generazione(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda));
    const GenerazioneAddebiti::Risultato risultato =
        generazione.Genera({.mese = Mese(), .anno = Anno(), .adesso = {}}, interlocutore);
    // Hidden here too, because the guard acts only when the function ends, which is after the
    // message box below has been closed.
    attesa->hide();
    // An empty message means that the run has nothing to report, so no box appears.
    if (!risultato.messaggio.isEmpty())
        tqSistema::Messaggio(risultato.messaggio, risultato.stile, titolo);
}

// ---- Control events -----------------------------------------------------------------

bool frmGeneraCanone::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (evento->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(evento)->button() == Qt::LeftButton) {
        // An object without the property returns an invalid QVariant, so releases on anything else
        // go on to the base class.
        const QVariant mese = oggetto->property(ProprietaMese);
        if (mese.isValid()) {
            (void)Protetto(this, [this, m = mese.toInt()] { SelezionaMese(m); });
            // The click has been dealt with, so the label does not get the release as well.
            return true;
        }
    }
    return FinestraRecord::eventFilter(oggetto, evento);
}

// The field is written first because the two calls after it read the month back from there. A
// click on April writes "4", EvidenziaMese turns it into "04" through ImpostaMese, and
// CalcolaProspetto reads 4 again.
void frmGeneraCanone::SelezionaMese(int i)
{
    Frame()->aDati(DatoMese).Valore(QString::number(i));
    EvidenziaMese(i);
    CalcolaProspetto();
}

// ---- Procedures ------------------------------------------------------------------

int frmGeneraCanone::Mese() const
{
    // Empty or non-numeric text gives 0. The conversion is decimal, so the padded "08" gives 8.
    return txtMese->text().trimmed().toInt();
}

int frmGeneraCanone::Anno() const
{
    return txtAnno->text().trimmed().toInt();
}

void frmGeneraCanone::ImpostaMese()
{
    cDato &mese = Frame()->aDati(DatoMese);
    QString testo = mese.Valore().toString().trimmed();
    // toInt also returns 0 for "00" and for text that is not a number, so these fall back to the
    // current month like an empty field.
    if (testo.isEmpty() || testo.toInt() == 0)
        testo = QString::number(Orologio::Oggi().month());
    // Only a single digit is padded: "7" becomes "07", while "12" stays as it is.
    if (testo.size() == 1)
        testo.prepend(QLatin1Char('0'));
    mese.Valore(testo);
    // Set from the normalised text, so the name shown matches the field even when the month was
    // filled in here.
    etcLabel[1]->setText(NomeMese(testo.toInt()));
}

void frmGeneraCanone::ImpostaAnno()
{
    cDato &anno = Frame()->aDati(DatoAnno);
    const QString testo = anno.Valore().toString().trimmed();
    // Without this return the date text below would be "31/12/" with no year.
    if (testo.isEmpty()) {
        anno.Valore(QString::number(Orologio::Oggi().year()));
        return;
    }
    // The year of 31 December of the year typed, in four digits.
    const QDate fineAnno = DateItaliane::LeggiData(QStringLiteral("31/12/") + testo);
    // If the text does not make a valid date, the field keeps what was typed.
    if (fineAnno.isValid())
        anno.Valore(fineAnno.toString(QStringLiteral("yyyy")));
}

void frmGeneraCanone::EvidenziaMese(int i)
{
    // All twelve months are recoloured, which also removes the red of the month chosen before.
    for (int m = 1; m <= 12; ++m)
        for (QLabel *l : {etcMesi[size_t(m)], etcNumero[size_t(m)], etcImporto[size_t(m)]})
            colora(l, m == i ? Qt::red : Qt::black);
    ImpostaMese();
}

void frmGeneraCanone::CalcolaProspetto()
{
    // Cleared before the database is read, so a free month shows no warning and a failed read does
    // not leave that of another month.
    etcMessaggio2->clear();
    etcMessaggio1->setText(QStringLiteral("Prospetto Addebiti Periodici ") + txtAnno->text());

    const int scelto = Mese();
    const int anno = Anno();
    const LetturaProspettoAddebiti lettura(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda));
    const std::array<LetturaProspettoAddebiti::Mese, 12> mesi = lettura.Mesi(anno);
    for (int m = 1; m <= 12; ++m) {
        // The result counts months from 0 and the labels from 1: January is mesi[0] but
        // etcMesi[1].
        const LetturaProspettoAddebiti::Mese &mese = mesi[size_t(m - 1)];
        for (QLabel *l : {etcMesi[size_t(m)], etcNumero[size_t(m)], etcImporto[size_t(m)]})
            colora(l, m == scelto ? Qt::red : Qt::black);
        etcMesi[size_t(m)]->setText(NomeMese(m));
        etcNumero[size_t(m)]->setText(QString::number(mese.conteggio));
        etcImporto[size_t(m)]->setText(mese.totale.formatta(QStringLiteral("#,##0.00")));
    }

    // Invoiced and generated months get different texts: the first says that generating is
    // impossible, the second that going on overwrites. There is no default case, so a compiler can
    // warn when a new state is not handled.
    switch (lettura.StatoMese(scelto, anno)) {
    case LetturaProspettoAddebiti::Stato::Fatturato:
        etcMessaggio2->setText(QStringLiteral("Impossibile generare addebiti a clienti!") + Acapo +
                               QStringLiteral("Il periodo di ") + NomeMese(scelto) + QLatin1Char(' ') +
                               QString::number(anno) + QStringLiteral(" è già stato fatturato!"));
        break;
    case LetturaProspettoAddebiti::Stato::Generato:
        etcMessaggio2->setText(QStringLiteral("AVVERTENZA! I canoni di ") + NomeMese(scelto) +
                               QStringLiteral(" sono già stati generati!") + Acapo +
                               QStringLiteral("Se si continua, i canoni precedenti verranno sovrascritti!"));
        break;
    case LetturaProspettoAddebiti::Stato::Libero:
        break;
    }
}
