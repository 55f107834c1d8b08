#include "AziendaGruppi.h"

#include "common/Connessione.h"
#include "common/Recordset.h"
#include "common/tqGestioneStringhe.h"

#include <QtTest>

namespace tg = tqGestioneTabelle;

const QString AziendaGruppi::Codice = QStringLiteral("0001");

AziendaGruppi::AziendaGruppi()
{
    if (!mStruttureMDB::StrutturaAzienda(Codice, QStringLiteral("Velmorasti"), true))
        qFatal("database dell'azienda non creato");
    tg::Percorso(tg::PercorsoAzienda, cartelle.azienda(Codice));
    if (!tg::ApriDatabase(tg::PercorsoAzienda, QStringLiteral("Velmorasti"), mDittaInLinea::ConnessioneAzienda))
        qFatal("database dell'azienda non aperto");
}

AziendaGruppi::~AziendaGruppi()
{
    AziendaDiProva::ChiudiTutto();
}

std::shared_ptr<tg::Connessione> AziendaGruppi::connessione() const
{
    return tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda);
}

void AziendaGruppi::copiaPagine()
{
    const QString menu = cartelle.programma() + QStringLiteral("Menu/");
    QDir().mkpath(menu);
    for (const char *pagina : {"mnuGruppi.HTM", "mnuGruppiF4.HTM"}) {
        QFile::remove(menu + QLatin1String(pagina));
        QVERIFY(QFile::copy(QStringLiteral(VELMORASTI_SOURCE_DIR "/Menu/") + QLatin1String(pagina),
                            menu + QLatin1String(pagina)));
    }
}

qint32 AziendaGruppi::gruppo(const QString &sigla, const QString &descrizione, const QString &note)
{
    auto c = connessione();
    c->Esegui(QStringLiteral("INSERT INTO Gruppi (Sigla, Descrizione, Note) VALUES (?, ?, ?)"),
              {sigla, descrizione, note});
    return c->Valore(QStringLiteral("SELECT last_insert_rowid()")).toInt();
}

qint32 AziendaGruppi::cliente(qint64 codice, const QString &ragioneSociale, const QVariant &codGruppo,
                              const QString &partitaIva, const QString &codiceFiscale)
{
    auto c = connessione();
    c->Esegui(QStringLiteral("INSERT INTO Rubrica (Codice, RagioneSociale, ChiaveRicerca, CodGruppo, PartitaIva, "
                             "CodiceFiscale) VALUES (?, ?, ?, ?, ?, ?)"),
              {codice, ragioneSociale, tqGestioneStringhe::NormalizzaTesto(ragioneSociale, true), codGruppo, partitaIva,
               codiceFiscale});
    return c->Valore(QStringLiteral("SELECT last_insert_rowid()")).toInt();
}

void AziendaGruppi::sede(qint32 idRubrica, int tipo, const QString &indirizzo, const QString &cap,
                         const QString &comune, const QString &provincia, const QString &telefono, const QString &fax)
{
    connessione()->Esegui(QStringLiteral("INSERT INTO RubricaSedi (IDRubrica, TipoSede, Indirizzo, CAP, Comune, "
                                         "Provincia, Telefono, Fax) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                          {idRubrica, tipo, indirizzo, cap, comune, provincia, telefono, fax});
}

QVariant AziendaGruppi::codGruppo(qint64 codice) const
{
    return connessione()->Valore(QStringLiteral("SELECT CodGruppo FROM Rubrica WHERE Codice = ?"), {codice});
}

QStringList AziendaGruppi::gruppi() const
{
    tg::Recordset rs(connessione(), QStringLiteral("SELECT Sigla, Descrizione, Note FROM Gruppi ORDER BY ID"));
    QStringList righe;
    for (; !rs.Eof(); rs.MoveNext())
        righe << QStringLiteral("%1|%2|%3")
                     .arg(rs[QStringLiteral("Sigla")].Testo(), rs[QStringLiteral("Descrizione")].Testo(),
                          rs[QStringLiteral("Note")].Testo());
    return righe;
}
