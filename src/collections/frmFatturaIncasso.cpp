/*
 * Asks for the date, type, account and amount of a collection and hands them back to the caller,
 * without storing anything itself. Mostra is the whole round trip: it builds the dialog, sets
 * nImportoIncasso, runs it, and copies the answer out. The amount must be set before exec, because
 * showEvent calls Attiva, which turns it into the proposed text and its limits. cmdSi_Click checks
 * the input and fills the public members. The answer is carried by lIncasso and not by the
 * dialog's result code, so a path that leaves it false counts as No.
 */
#include "collections/frmFatturaIncasso.h"

#include "collections/ArchivioIncassi.h"
#include "collections/CampiIncassi.h"
#include "common/DateItaliane.h"
#include "common/Orologio.h"
#include "common/Twip.h"
#include "common/tqSistema.h"
#include "invoicing/ServiziFatturazione.h"
#include "shell/frmMain.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString Didascalia = QStringLiteral("Incasso Documento");

// The window's size in twips.
constexpr int Larghezza = 5655;
// A twip is 1/1440 of an inch, so at 96 dpi, 15 twips to the pixel, 5655 by 3510 makes 377 by 234
// pixels.
constexpr int Altezza = 3510;

QLabel *etichetta(QWidget *padre, int n, const QString &testo, double punti = 9.75)
{
    auto *l = new QLabel(testo, padre);
    l->setObjectName(QStringLiteral("etcLabel%1").arg(n));
    // The heading is built from a document number and date handed in by the caller; as plain text,
    // any markup characters in them are shown as they are.
    l->setTextFormat(Qt::PlainText);
    QFont f = l->font();
    f.setPointSizeF(punti);
    l->setFont(f);
    return l;
}

QPushButton *pulsante(QWidget *padre, const char *nome, const QString &testo)
{
    auto *p = new QPushButton(testo, padre);
    p->setObjectName(QString::fromLatin1(nome));
    QFont f = p->font();
    f.setPointSizeF(9.75);
    f.setBold(true);
    p->setFont(f);
    // Inside a QDialog a push button is auto-default unless told otherwise, and Enter typed in a
    // field could then press one. With this off, keyPressEvent decides what Enter does.
    p->setAutoDefault(false);
    return p;
}

} // namespace

// Builds the controls, then the descriptors that check them, then the starting values. The amount
// is still missing when this returns: the caller sets nImportoIncasso and Attiva shows it.
frmFatturaIncasso::frmFatturaIncasso(const QString &cNumeroDocumento, const QString &cDataDocumento, QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmFatturaIncasso"));
    setWindowTitle(Didascalia);
    setModal(true);
    setAutoFillBackground(true);
    QPalette sfondo = palette();
    sfondo.setColor(QPalette::Window, Qt::white);
    setPalette(sfondo);

    etcLabel0 = etichetta(this, 0, QString(), 8.25);
    QFont grassetto = etcLabel0->font();
    grassetto.setBold(true);
    etcLabel0->setFont(grassetto);
    etcLabel0->setWordWrap(true);

    auto campo = [this](const char *nome) {
        auto *t = new QLineEdit(this);
        t->setObjectName(QString::fromLatin1(nome));
        QFont f = t->font();
        f.setPointSizeF(9.75);
        t->setFont(f);
        return t;
    };
    txtData = campo("txtData");
    txtData->setAlignment(Qt::AlignCenter);
    cmbTipo = new QComboBox(this);
    cmbTipo->setObjectName(QStringLiteral("cmbTipo"));
    txtConto = campo("txtConto");
    txtImporto = campo("txtImporto");
    txtImporto->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The account's description, as the lookup list gives it.
    etcLabel4 = etichetta(this, 4, QString());
    cmdSi = pulsante(this, "cmdSi", QStringLiteral("&Sì"));
    cmdNo = pulsante(this, "cmdNo", QStringLiteral("&No"));

    auto *g = new QGridLayout;
    g->addWidget(etichetta(this, 3, QStringLiteral("Data Incasso")), 0, 0, Qt::AlignRight);
    g->addWidget(txtData, 0, 1);
    g->addWidget(etichetta(this, 1, QStringLiteral("Tipo incasso")), 1, 0, Qt::AlignRight);
    g->addWidget(cmbTipo, 1, 1);
    g->addWidget(etichetta(this, 2, QStringLiteral("Conto Incasso")), 2, 0, Qt::AlignRight);
    g->addWidget(txtConto, 2, 1);
    g->addWidget(etcLabel4, 3, 1);
    g->addWidget(etichetta(this, 5, QStringLiteral("Contabilizzare l'incasso di Euro")), 4, 0, Qt::AlignRight);
    g->addWidget(txtImporto, 4, 1);
    auto *nota = new QLabel(QStringLiteral("(modificare l'importo se trattasi di acconto)"), this);
    nota->setObjectName(QStringLiteral("etcLabel6"));
    g->addWidget(nota, 5, 0, 1, 2);
    g->setColumnStretch(0, 1);
    auto *pulsanti = new QHBoxLayout;
    pulsanti->addStretch(1);
    pulsanti->addWidget(cmdSi);
    pulsanti->addWidget(cmdNo);
    auto *v = new QVBoxLayout(this);
    v->addWidget(etcLabel0);
    v->addLayout(g);
    v->addStretch(1);
    v->addLayout(pulsanti);
    // Enter in a field moves on with focusNextChild, so this chain is also the path Enter follows:
    // date, type, account, amount, Sì, No.
    setTabOrder(txtData, cmbTipo);
    setTabOrder(cmbTipo, txtConto);
    setTabOrder(txtConto, txtImporto);
    setTabOrder(txtImporto, cmdSi);
    setTabOrder(cmdSi, cmdNo);
    Twip::DimensionaECentra(this, Larghezza, Altezza);

    // The descriptors, one per input control: the collection's fields, an
    // empty date told by the dialog itself, nothing checked as it is left.
    DefinizioneDato dataIncasso = CampiIncassi::Data(DatoData);
    // The empty date is tested in cmdSi_Click after the amount of 0 has been dealt with, so a
    // missing date does not hold up an answer that means No.
    dataIncasso.obbligatorio = false;
    DefinizioneDato conto = CampiIncassi::Conto(DatoConto);
    conto.controllaAllUscita = false;
    DefinizioneDato importo = CampiIncassi::Importo(DatoImporto);
    importo.controllaAllUscita = false;
    const DefinizioneDato definizioni[] = {CampiIncassi::Tipo(DatoTipo), conto, dataIncasso, importo};
    m_aDati.Crea(NumeroDati);
    ApplicaDefinizioni(m_aDati, this, definizioni);
    // The main window is looked up when the list is asked for, not when the dialog is built; if
    // there is none, the request does nothing.
    m_aDati[DatoConto].LegaElencoF4([](QWidget *codice, QWidget *descrizione) {
        if (frmMain *principale = frmMain::Istanza())
            principale->ElencoPianoDeiConti(codice, descrizione);
    });
    m_aDati[DatoData].OpzioneData(0);

    etcLabel0->setText(QStringLiteral("Documento n. ") + cNumeroDocumento + QStringLiteral(" del ") + cDataDocumento +
                       QStringLiteral(" emesso con successo!"));
    // The position in this list is used as the type code: cmdSi_Click stores currentIndex in
    // nTipoIncasso, so the order of the texts must match the codes.
    cmbTipo->addItems(ArchivioIncassi::TestiDialogo());
    cmbTipo->setCurrentIndex(0);
    txtData->setText(DateItaliane::FormatoData(Orologio::Adesso().date()));
    lIncasso = false;

    connect(cmdSi, &QPushButton::clicked, this, &frmFatturaIncasso::cmdSi_Click);
    connect(cmdNo, &QPushButton::clicked, this, &frmFatturaIncasso::cmdNo_Click);
}

frmFatturaIncasso::~frmFatturaIncasso() = default;

void frmFatturaIncasso::Mostra(ServiziFatturazione::DatiIncasso &dati)
{
    frmFatturaIncasso d(dati.cNumeroDocumento, dati.cDataDocumento, dati.proprietario);
    // Has to come before exec: Attiva reads it as the dialog is shown.
    d.nImportoIncasso = dati.nImportoIncasso;
    d.exec();
    // The flag goes back in both cases. The other fields are copied only after a confirmation, so
    // on No the caller's data keep their former values.
    dati.lIncasso = d.lIncasso;
    if (!d.lIncasso)
        return;
    dati.nImportoIncasso = d.nImportoIncasso;
    dati.cDataIncasso = d.cDataIncasso;
    dati.cConto = d.cConto;
    dati.nTipoIncasso = d.nTipoIncasso;
    dati.cTipoIncasso = d.cTipoIncasso;
}

void frmFatturaIncasso::showEvent(QShowEvent *evento)
{
    // A spontaneous show event comes from the window system, for example when a minimised window
    // is restored. Running Attiva then would replace a typed amount with the proposal.
    QDialog::showEvent(evento);
    // Once per showing: a return from the account's lookup list keeps what was typed.
    if (!evento->spontaneous())
        Attiva();
}

void frmFatturaIncasso::Attiva()
{
    cDato &importo = m_aDati[DatoImporto];
    importo.Valore(nImportoIncasso.formatta(QStringLiteral("#,##0.00")));
    // Up to the whole amount due, with its sign.
    CampiIncassi::ImpostaLimiti(importo, CalcoloSaldaconto::LimitiIncasso(nImportoIncasso));
    // The focus starts on No, so pressing Enter straight after opening records no collection.
    cmdNo->setFocus(Qt::OtherFocusReason);
}

void frmFatturaIncasso::keyPressEvent(QKeyEvent *evento)
{
    // Esc leaves lIncasso as the load left it; Enter presses the button that has the focus.
    if (evento->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
        // A focused button is pressed from here because autoDefault is off for both of them; from
        // any other control Enter just moves the focus on.
        if (auto *p = qobject_cast<QPushButton *>(focusWidget())) {
            p->click();
            return;
        }
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(evento);
}

// The checks run in a fixed order: amount of 0, empty date, unreadable date, then unreadable or
// out-of-range amount. The validations are joined by a short-circuit or, so a date that fails is
// told alone and the amount is not checked until the next try.
void frmFatturaIncasso::cmdSi_Click()
{
    cDato &importo = m_aDati[DatoImporto];
    // An unreadable text gives an empty optional, which keeps it apart from a real 0: the 0 closes
    // the dialog, the unreadable text leaves it open.
    const std::optional<Currency> valore = Currency::daTesto(importo.Valore().toString());
    // An amount of 0 answers as No.
    if (valore && *valore == Currency()) {
        // Closes with lIncasso still false, so Mostra reports no collection although the dialog
        // was accepted.
        accept();
        return;
    }
    cDato &dataIncasso = m_aDati[DatoData];
    if (dataIncasso.Valore().toString().trimmed().isEmpty()) {
        tqSistema::Messaggio(QStringLiteral("Il campo ") + dataIncasso.Etichetta() + QStringLiteral(" è obbligatorio!"),
                             tqSistema::vbCritical, Didascalia);
        txtData->setFocus(Qt::OtherFocusReason);
        return;
    }
    // A date or an amount that cannot be read, or an amount past its limits,
    // is told by its descriptor and keeps the dialog open.
    if (!dataIncasso.ValidaDato() || !importo.ValidaDato() || !valore)
        return;
    // The members are filled only once every check has passed. The earlier returns leave lIncasso
    // false and the proposed amount untouched.
    lIncasso = true;
    // With nothing selected currentIndex is -1, which would become 255 as a quint8; qMax turns it
    // into type 0.
    nTipoIncasso = quint8(qMax(0, cmbTipo->currentIndex()));
    cTipoIncasso = ArchivioIncassi::FraseNota(nTipoIncasso);
    cConto = m_aDati[DatoConto].Valore().toString().trimmed();
    cDataIncasso = DateItaliane::FormatoData(DateItaliane::LeggiData(dataIncasso.Valore().toString()));
    // The proposal is replaced by the amount confirmed: with 100.00 proposed and 40.00 typed, the
    // caller gets 40.00 back.
    nImportoIncasso = *valore;
    accept();
}

void frmFatturaIncasso::cmdNo_Click()
{
    lIncasso = false;
    reject();
}
