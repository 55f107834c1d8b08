#include "support/AziendaPratiche.h"

#include "common/Recordset.h"

namespace tg = tqGestioneTabelle;

void AziendaPratiche::copiaPagine() const
{
    Azienda::copiaPagine({QStringLiteral("mnuInterventiAssistenza.HTM"), QStringLiteral("mnuRubricaF4.HTM"),
                          QStringLiteral("mnuASWSigleIvaF4.HTM")});
}

qint32 AziendaPratiche::clienteConTelefono(qint64 codice, const QString &ragioneSociale, const QString &telefono) const
{
    const qint32 id = cliente(codice, ragioneSociale);
    sede(id, 2, QStringLiteral("Via Secondaria 2"), QStringLiteral("00100"), QStringLiteral("Roma"),
         QStringLiteral("RM"), QStringLiteral("0699999999"));
    sede(id, 1, QStringLiteral("Via Roma 1"), QStringLiteral("00100"), QStringLiteral("Roma"), QStringLiteral("RM"),
         telefono);
    return id;
}

void AziendaPratiche::siglaIva(const QString &codice, Currency aliquota, int natura, const QString &descrizione) const
{
    InserisciRiga(QStringLiteral("SigleIva"), {{"Codice", codice},
                                               {"Descrizione", descrizione.isEmpty() ? codice : descrizione},
                                               {"Aliquota", QVariant::fromValue(aliquota)},
                                               {"Natura", natura}});
}

qint32 AziendaPratiche::pratica(qint64 codRubrica, const QString &oggetto, const QDate &chiusura, int priorita,
                                const QDateTime &apertura) const
{
    return InserisciRiga(QStringLiteral("Pratiche"),
                         {{"codRubrica", codRubrica},
                          {"Oggetto", oggetto},
                          {"DataApertura", apertura},
                          {"DataChiusura", chiusura.isValid() ? QVariant(chiusura) : QVariant()},
                          {"Priorita", priorita}});
}

qint32 AziendaPratiche::attivita(qint32 idPratica, const Riga &r) const
{
    return InserisciRiga(QStringLiteral("Interventi"), {{"IDPratica", idPratica},
                                                        {"Descrizione", r.descrizione},
                                                        {"ImportoAddebito", QVariant::fromValue(r.importo)},
                                                        {"SiglaIva", r.siglaIva},
                                                        {"FlagAddebito", r.daAddebitare},
                                                        {"IDImportoDaFatturare", r.idImporto},
                                                        {"DataIntervento", r.data},
                                                        {"Tecnico", r.tecnico}});
}

qint32 AziendaPratiche::importo(qint64 codRubrica, Currency importo, qint32 idFattura) const
{
    return InserisciRiga(QStringLiteral("ImportiDaFatturare"), {{"codRubrica", codRubrica},
                                                                {"RigaInFattura", QStringLiteral("Riga")},
                                                                {"Importo", QVariant::fromValue(importo)},
                                                                {"IDFatturaEmessa", idFattura}});
}

QStringList AziendaPratiche::righeAttivita(qint32 idPratica) const
{
    tg::Recordset rs(connessione(),
                     QStringLiteral("SELECT Descrizione, ImportoAddebito, SiglaIva, FlagAddebito, IDImportoDaFatturare "
                                    "FROM Interventi WHERE IDPratica = ? ORDER BY ID"),
                     {idPratica});
    QStringList righe;
    for (; !rs.Eof(); rs.MoveNext())
        righe << QStringList{rs[QStringLiteral("Descrizione")].Testo(),
                             rs[QStringLiteral("ImportoAddebito")].Importo().formatta(),
                             rs[QStringLiteral("SiglaIva")].Testo(),
                             rs[QStringLiteral("FlagAddebito")].Booleano() ? QStringLiteral("x") : QString(),
                             QString::number(rs[QStringLiteral("IDImportoDaFatturare")].Intero())}
                     .join(QLatin1Char('|'));
    return righe;
}

QStringList AziendaPratiche::importi() const
{
    tg::Recordset rs(
        connessione(),
        QStringLiteral("SELECT codRubrica, RigaInFattura, Importo, CodSiglaIva, AliquotaIva, TipoAddebito, "
                       "TipoServizio FROM ImportiDaFatturare ORDER BY ID"));
    QStringList righe;
    for (; !rs.Eof(); rs.MoveNext())
        righe << QStringList{QString::number(rs[QStringLiteral("codRubrica")].Intero()),
                             rs[QStringLiteral("RigaInFattura")].Testo(),
                             rs[QStringLiteral("Importo")].Importo().formatta(),
                             rs[QStringLiteral("CodSiglaIva")].Testo(),
                             rs[QStringLiteral("AliquotaIva")].Importo().formatta(),
                             QString::number(rs[QStringLiteral("TipoAddebito")].Intero()),
                             QString::number(rs[QStringLiteral("TipoServizio")].Intero())}
                     .join(QLatin1Char('|'));
    return righe;
}
