#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

// A table of an earlier program read for an import, row by row: its columns
// (name, type, width) and each row's values by column. The readers of dBASE
// III tables and of Access databases stand behind it, so that the imports do
// not care where a table comes from.
class TabellaOrigine
{
public:
    // The kind of a column, as the imports tell them apart.
    enum class Tipo {
        Testo,    // characters (its width counts)
        Intero16, // a whole number of up to four digits
        Intero,   // a larger whole number
        Numero,   // a number with decimals
        Data,
        SiNo,
        Memo,
    };

    struct Colonna
    {
        QString nome;
        Tipo tipo = Tipo::Testo;
        int larghezza = 0;
        int decimali = 0;
    };

    virtual ~TabellaOrigine() = default;

    virtual const QList<Colonna> &Colonne() const = 0;
    virtual int NumeroRighe() const = 0;
    // The value of the row's column: QString, qint32/qint64, double, QDate
    // or bool by the column's kind; null for an empty value. Throws Errore
    // when the row cannot be read (a damaged file).
    virtual QVariant Valore(int riga, int colonna) const = 0;

    // The column of that name without regard to case; -1 when missing.
    int IndiceColonna(const QString &nome) const
    {
        if (m_indici.isEmpty()) {
            const QList<Colonna> &c = Colonne();
            for (int i = 0; i < c.size(); ++i)
                m_indici.insert(c.at(i).nome.toUpper(), i);
        }
        return m_indici.value(nome.toUpper(), -1);
    }
    // The value of the named column; null when the table lacks it.
    QVariant Valore(int riga, const QString &nome) const
    {
        const int i = IndiceColonna(nome);
        return i < 0 ? QVariant() : Valore(riga, i);
    }

private:
    mutable QHash<QString, int> m_indici; // upper-cased name -> column
};
