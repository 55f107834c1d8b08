#pragma once

// Rows that refer to a customer beyond its card's own lists, written straight
// into a company database: pro-formas with their VAT detail, cases with their
// activities, charge details, the company's customer selection; and counts of
// rows to check what a change left.

#include <QString>
#include <QVariantList>

#include <memory>

namespace tqGestioneTabelle {
class Connessione;
}

class ArchiviClienteDiProva
{
public:
    explicit ArchiviClienteDiProva(std::shared_ptr<tqGestioneTabelle::Connessione> connessione);

    // A pro-forma of the customer of that code with one VAT detail row; returns its ID.
    qint32 proForma(qint64 codiceCliente, qint32 numero);
    // A case of the customer with one activity; returns the case's ID.
    qint32 pratica(qint64 codiceCliente, const QString &oggetto);
    // A management-data row of a charge.
    void datoGestionale(qint32 idImportoDaFatturare);
    // A row of the company's customer selection.
    void selezione(qint32 idRubrica, bool flag = true);
    // The selection as "IDRubrica:Flag" texts, by ID.
    QStringList selezionati() const;

    // Rows of the table that satisfy the condition (bound values).
    int conteggio(const QString &tabella, const QString &condizione = QStringLiteral("1"),
                  const QVariantList &valori = {}) const;

private:
    qint32 ultimoId() const;
    std::shared_ptr<tqGestioneTabelle::Connessione> m_c;
};
