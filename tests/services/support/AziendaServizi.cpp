#include "AziendaServizi.h"

#include "common/Connessione.h"
#include "common/tqGestioneStringhe.h"
#include "framework/RegistroFinestreCaricate.h"
#include "framework/tqExplorerBar.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace tg = tqGestioneTabelle;

AmbienteServizi::AmbienteServizi() : m_precedente(tqAmbiente::Registra(this))
{
    principale.setObjectName(QStringLiteral("frmMain"));
    RegistroFinestreCaricate::Azzera();
    RegistroFinestreCaricate::ImpostaPrincipale(&principale);
}

AmbienteServizi::~AmbienteServizi()
{
    RegistroFinestreCaricate::Azzera();
    tqAmbiente::Registra(m_precedente);
}

qint32 RicercaConConferma(QWidget *w, tqExplorerBar *frame, qint32 opzione, QLineEdit *codice, QLabel *descrizione)
{
    w->setAttribute(Qt::WA_DeleteOnClose);
    QTimer premi;
    premi.setInterval(20);
    QObject::connect(&premi, &QTimer::timeout, [&] {
        if (!frame->Inizializzato() || !w->isVisible())
            return;
        premi.stop();
        frame->ButtonOK()->click();
    });
    premi.start();
    const qint32 id = frame->Ricerca(opzione, codice, descrizione);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return id;
}

const QString AziendaServizi::Codice = QStringLiteral("0001");

AziendaServizi::AziendaServizi()
{
    if (!mStruttureMDB::StrutturaAzienda(Codice, QStringLiteral("Velmorasti"), true))
        qFatal("database dell'azienda non creato");
    tg::Percorso(tg::PercorsoAzienda, cartelle.azienda(Codice));
    if (!tg::ApriDatabase(tg::PercorsoAzienda, QStringLiteral("Velmorasti"), mDittaInLinea::ConnessioneAzienda))
        qFatal("database dell'azienda non aperto");
}

AziendaServizi::~AziendaServizi()
{
    AziendaDiProva::ChiudiTutto();
}

std::shared_ptr<tg::Connessione> AziendaServizi::connessione() const
{
    return tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda);
}

void AziendaServizi::copiaPagine()
{
    const QString menu = cartelle.programma() + QStringLiteral("Menu/");
    QDir().mkpath(menu);
    const QDir sorgente(QStringLiteral(VELMORASTI_SOURCE_DIR "/Menu"));
    for (const QString &pagina : sorgente.entryList({QStringLiteral("mnu*.HTM")}, QDir::Files)) {
        QFile::remove(menu + pagina);
        QVERIFY(QFile::copy(sorgente.filePath(pagina), menu + pagina));
    }
}

void AziendaServizi::copiaTabelle()
{
    const QString tabelle = cartelle.programma() + QStringLiteral("Tabelle.db");
    QFile::remove(tabelle);
    QVERIFY(QFile::copy(QStringLiteral(VELMORASTI_BINARY_DIR "/bin/Tabelle.db"), tabelle));
}

qint32 AziendaServizi::prestazione(const QString &sigla, const QString &descrizione, const QVariantMap &altri)
{
    QStringList campi{QStringLiteral("SiglaProgramma"), QStringLiteral("Descrizione")};
    QVariantList valori{sigla, descrizione};
    for (auto it = altri.cbegin(); it != altri.cend(); ++it) {
        campi << it.key();
        valori << it.value();
    }
    auto c = connessione();
    c->Esegui(QStringLiteral("INSERT INTO Programmi (%1) VALUES (%2)")
                  .arg(campi.join(QStringLiteral(", ")), QStringList(campi.size(), QStringLiteral("?")).join(',')),
              valori);
    return c->Valore(QStringLiteral("SELECT last_insert_rowid()")).toInt();
}

qint32 AziendaServizi::cliente(qint64 codice, const QString &ragioneSociale, const QString &partitaIva)
{
    auto c = connessione();
    c->Esegui(QStringLiteral("INSERT INTO Rubrica (Codice, RagioneSociale, ChiaveRicerca, PartitaIva) "
                             "VALUES (?, ?, ?, ?)"),
              {codice, ragioneSociale, tqGestioneStringhe::NormalizzaTesto(ragioneSociale, true), partitaIva});
    return c->Valore(QStringLiteral("SELECT last_insert_rowid()")).toInt();
}

qint32 AziendaServizi::abbonamento(const QString &sigla, qint64 codRubrica, const QDate &fineAssistenza)
{
    auto c = connessione();
    c->Esegui(
        QStringLiteral("INSERT INTO Abbonamenti (codSiglaProgramma, codRubrica, DataFineAssistenza) "
                       "VALUES (?, ?, ?)"),
        {sigla, codRubrica, fineAssistenza.isValid() ? QVariant(fineAssistenza.toString(Qt::ISODate)) : QVariant()});
    return c->Valore(QStringLiteral("SELECT last_insert_rowid()")).toInt();
}

qint32 AziendaServizi::conto(const QString &sigla, const QString &descrizione, const QString &contabilita)
{
    auto c = connessione();
    c->Esegui(QStringLiteral("INSERT INTO PianoDeiConti (Sigla, Descrizione, ContoContabilita) VALUES (?, ?, ?)"),
              {sigla, descrizione, contabilita});
    return c->Valore(QStringLiteral("SELECT last_insert_rowid()")).toInt();
}

void AziendaServizi::siglaIva(const QString &codice, const QString &descrizione)
{
    connessione()->Esegui(QStringLiteral("INSERT INTO SigleIva (Codice, Descrizione, Aliquota) VALUES (?, ?, 0)"),
                          {codice, descrizione});
}

void AziendaServizi::raggruppamento(const QString &codice, const QString &descrizione)
{
    connessione()->Esegui(QStringLiteral("INSERT INTO Raggruppamenti (Codice, Descrizione) VALUES (?, ?)"),
                          {codice, descrizione});
}

QVariant AziendaServizi::campo(const QString &sigla, const QString &nome) const
{
    return connessione()->Valore(QStringLiteral("SELECT \"%1\" FROM Programmi WHERE SiglaProgramma = ?").arg(nome),
                                 {sigla});
}

int AziendaServizi::righe(const QString &tabella) const
{
    return connessione()->Valore(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(tabella)).toInt();
}

namespace {

void rifiuta(tg::Connessione &c, const char *operazione, const QString &tabella, const QString &motivo)
{
    QString m = motivo;
    m.replace(QLatin1Char('\''), QStringLiteral("''"));
    c.Esegui(QStringLiteral("CREATE TRIGGER rifiuta_%1_%2 BEFORE %1 ON \"%2\" BEGIN SELECT RAISE(ABORT, '%3'); END")
                 .arg(QLatin1String(operazione), tabella, m));
}

} // namespace

void AziendaServizi::rifiutaInserimenti(const QString &tabella, const QString &motivo)
{
    rifiuta(*connessione(), "INSERT", tabella, motivo);
}

void AziendaServizi::rifiutaEliminazioni(const QString &tabella, const QString &motivo)
{
    rifiuta(*connessione(), "DELETE", tabella, motivo);
}
