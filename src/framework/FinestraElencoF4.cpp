#include "framework/FinestraElencoF4.h"

#include "common/Errore.h"
#include "common/Recordset.h"
#include "framework/tqExplorerBar.h"
#include "framework/tqModelloElenco.h"

#include <QEvent>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QScreen>
#include <QTableView>

namespace {

// The window's size, in twips.
constexpr int Larghezza = 10500;
constexpr int Altezza = 6750;

} // namespace

FinestraElencoF4::FinestraElencoF4(const QString &nome, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::CustomizeWindowHint)
{
    const ElenchiRicerca::Elenco *e = ElenchiRicerca::Cerca(nome);
    if (!e)
        throw Errore(CodiciErrore::ArgomentoNonValido, QStringLiteral("Elenco sconosciuto: %1").arg(nome));
    m_elenco = *e;
    setObjectName(nome);
    setWindowTitle(m_elenco.titolo);
    setSizeGripEnabled(false);

    const QScreen *schermo = screen() ? screen() : QGuiApplication::primaryScreen();
    const double dpiX = schermo ? schermo->logicalDotsPerInchX() : 96.0;
    const double dpiY = schermo ? schermo->logicalDotsPerInchY() : 96.0;
    setFixedSize(qRound(Larghezza * dpiX / 1440.0), qRound(Altezza * dpiY / 1440.0));
    if (schermo)
        move(schermo->availableGeometry().center() - rect().center());

    m_dbgElenco = new QTableView(this);
    m_dbgElenco->setObjectName(QStringLiteral("dbgElenco"));
    m_dbgElenco->installEventFilter(this);

    // Load: the panel starts empty.
    ElenchiRicerca::ImpostaPannello(m_elenco, QString());
    m_frame = new tqExplorerBar(this, this);
}

FinestraElencoF4::~FinestraElencoF4() = default;

void FinestraElencoF4::InizializzaForm(QString &cDatabase, quint8 &)
{
    cDatabase = ElenchiRicerca::Database(m_elenco.archivio);
    m_campoRicerca = false;
    setWindowTitle(ElenchiRicerca::Didascalia(m_elenco));
}

void FinestraElencoF4::CampoRicercaFocus()
{
    if (m_elenco.pannello.isEmpty())
        return;
    m_campoRicerca = true;
    ElenchiRicerca::ImpostaPannello(m_elenco, QString());
    m_frame->RisolviMacro();
}

void FinestraElencoF4::CampoRicercaLostFocus()
{
    if (m_elenco.pannello.isEmpty())
        return;
    m_campoRicerca = false;
    AggiornaDescrizione();
}

void FinestraElencoF4::SchedaVisualizza(DatiScheda &, qint32 &, quint8 &)
{
    seguiGriglia();
    AggiornaDescrizione();
}

void FinestraElencoF4::seguiGriglia()
{
    if (m_elenco.pannello.isEmpty() || !m_dbgElenco->selectionModel() || m_selezione == m_dbgElenco->selectionModel())
        return;
    m_selezione = m_dbgElenco->selectionModel();
    connect(m_selezione, &QItemSelectionModel::currentRowChanged, this, [this] { AggiornaDescrizione(); });
}

bool FinestraElencoF4::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (oggetto == m_dbgElenco && evento->type() == QEvent::FocusIn)
        AggiornaDescrizione();
    return QDialog::eventFilter(oggetto, evento);
}

void FinestraElencoF4::AggiornaDescrizione()
{
    if (m_elenco.pannello.isEmpty() || m_campoRicerca || !m_frame)
        return;
    std::optional<QString> riga;
    if (m_frame->IDRecord() != 0) {
        const tqModelloElenco *modello = m_frame->ModelloElenco();
        const VistaElenco *rs = modello ? modello->Dati() : nullptr;
        if (rs && rs->Posizione() >= 0 && rs->Posizione() < rs->RecordCount())
            riga = modello->index(rs->Posizione(), 1).data().toString();
    }
    ElenchiRicerca::ImpostaPannello(m_elenco, ElenchiRicerca::TestoPannello(m_elenco, riga));
    m_frame->RisolviMacro();
}
