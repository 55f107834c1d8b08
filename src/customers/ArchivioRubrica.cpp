/*
 * Reads customers for the customer card from Rubrica and its two side tables. Leggi runs the
 * single statement SqlCliente for one Id and copies its one row, column by column, into a
 * SchedaCliente that no longer depends on the Recordset. ProssimoCodice is a separate small query
 * that proposes a code for a new customer. Both only read, through the connection given to the
 * constructor.
 */
#include "customers/ArchivioRubrica.h"

#include "common/Connessione.h"
#include "common/Recordset.h"

namespace tg = tqGestioneTabelle;

namespace {

// The customer with its annotation and suspension in one statement, so that
// the three come from the same moment of the database.
const QString SqlCliente = QStringLiteral(
    "SELECT Rubrica.*, "
    "EXISTS (SELECT 1 FROM RubricaNote WHERE IDRubrica = Rubrica.ID) AS HaNota, "
    "(SELECT Note FROM RubricaNote WHERE IDRubrica = Rubrica.ID ORDER BY rowid LIMIT 1) AS NotaCliente, "
    "EXISTS (SELECT 1 FROM RubricaVarie WHERE IDRubrica = Rubrica.ID) AS HaVarie, "
    "(SELECT BloccaFatturazione FROM RubricaVarie WHERE IDRubrica = Rubrica.ID ORDER BY ID LIMIT 1) "
    "AS VarieBlocca, "
    "(SELECT DataBlocco FROM RubricaVarie WHERE IDRubrica = Rubrica.ID ORDER BY ID LIMIT 1) AS VarieData, "
    "(SELECT Note FROM RubricaVarie WHERE IDRubrica = Rubrica.ID ORDER BY ID LIMIT 1) AS VarieNote "
    "FROM Rubrica WHERE Rubrica.ID = ?");

} // namespace

ArchivioRubrica::ArchivioRubrica(std::shared_ptr<tg::Connessione> connessione) : m_connessione(std::move(connessione))
{
}

// The number is only proposed, nothing is reserved: two calls with no customer added in between
// give the same code.
qint64 ArchivioRubrica::ProssimoCodice()
{
    const QVariant massimo =
        m_connessione->Valore(QStringLiteral("SELECT Codice FROM Rubrica ORDER BY Codice DESC LIMIT 1"));
    // Codes 1, 2 and 7 give 8, not 3; a null result, as from an empty table, gives 1.
    return massimo.isNull() ? 1 : massimo.toLongLong() + 1;
}

std::optional<SchedaCliente> ArchivioRubrica::Leggi(qint32 id)
{
    tg::Recordset rs(m_connessione, SqlCliente, {id}, tg::adOpenStatic, tg::adLockReadOnly);
    if (rs.Eof())
        return std::nullopt;
    // Captures rs by reference, so it reads the current row and must not outlive this call.
    auto t = [&rs](const char *campo) { return rs[QString::fromLatin1(campo)].Testo(); };
    SchedaCliente c;
    c.id = qint32(rs[QStringLiteral("ID")].Intero());
    c.codice = rs[QStringLiteral("Codice")].Intero();
    c.titoloCortesia = t("TitoloCortesia");
    c.ragioneSociale = t("RagioneSociale");
    c.codiceFiscale = t("CodiceFiscale");
    c.partitaIva = t("PartitaIva");
    c.email = t("Email");
    c.statoEstero = t("StatoEstero");
    c.ipa = t("IPA");
    c.feDestinatario = t("FEDestinatario");
    c.fePec = t("FEPec");
    c.feRiferimentoAmministrazione = t("FERiferimentoAmministrazione");
    // NULL becomes -1, which keeps a missing value apart from a stored 0.
    c.feModalita = rs[QStringLiteral("FEModalita")].IsNull() ? -1 : int(rs[QStringLiteral("FEModalita")].Intero());
    c.inserisciNote = rs[QStringLiteral("InserisciNote")].Booleano();
    c.escludiComunicazione = rs[QStringLiteral("EscludiComunicazione")].Booleano();
    c.clientePrivato = rs[QStringLiteral("ClientePrivato")].Booleano();
    c.codSiglaIvaEsenzione = t("CodSiglaIvaEsenzione").trimmed();
    c.descrizioneEsenzione = t("DescrizioneEsenzione");
    c.protocolloEsenzione = t("ProtocolloEsenzione");
    c.progressivoEsenzione = t("ProgressivoEsenzione");
    c.annoEsenzione = t("AnnoEsenzione");
    c.dataEsenzione = rs[QStringLiteral("DataEsenzione")].Data();
    c.tipoRitAcconto = t("TipoRitAcconto");
    c.alqRitAcconto = rs[QStringLiteral("AlqRitAcconto")].Importo();
    // The flag tells that a row exists, which the text alone cannot: a row with an empty note
    // gives an empty string, no row leaves note unset.
    if (rs[QStringLiteral("HaNota")].Booleano())
        c.note = t("NotaCliente");
    // The three values belong to the same RubricaVarie row, because each subquery takes the lowest
    // ID. The optional says that the row is there, not that invoicing is blocked: that is
    // bloccaFatturazione.
    if (rs[QStringLiteral("HaVarie")].Booleano())
        c.sospensione = SchedaCliente::Sospensione{rs[QStringLiteral("VarieBlocca")].Booleano(),
                                                   rs[QStringLiteral("VarieData")].Data(), t("VarieNote")};
    return c;
}
